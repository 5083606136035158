#!/usr/bin/env bash
# A test program with several test classes, asked for a JUnit report, writes one report per
# class ("report-<Class>.xml"), each holding that class's results, instead of every class
# overwriting one file.
#   junit_reports_test.sh <test program> <folder>
set -euo pipefail
program=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder"
QT_QPA_PLATFORM=offscreen "$program" -o "$folder/report.xml,junitxml" >/dev/null
[ ! -e "$folder/report.xml" ] || { echo "one report file for all classes"; exit 1; }
for class in JsonValueTest JsonRecordTest MoscowTimeTest; do
  report="$folder/report-$class.xml"
  [ -s "$report" ] || { echo "no report for $class"; exit 1; }
  grep -q "<testsuite name=\"$class\"" "$report" || { echo "$report does not hold $class"; exit 1; }
done
echo "one JUnit report per test class"
