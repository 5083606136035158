// Feeds arbitrary text to the JSON reader every server reply goes through, and checks that
// what it accepts survives a write and a second read unchanged, and that the value readers
// never fail on what it produces.

#include "fixed_clock.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"

#include <QCborArray>

#include <cstddef>
#include <cstdint>

using fuzzing::check;

namespace {

// Every reader on every value of the tree; the results only have to hold together.
void readAll(const QCborValue &value, int depth)
{
    const QString text = json::textForm(value);
    check(json::isPresent(value) || text == u"null");
    if (const auto whole = json::wholeByText(value))
        check(json::real(value).has_value());
    if (const auto integer = json::integer(value))
        check(json::wholeByText(value) == integer);
    (void)json::truncatedInteger(value);
    (void)json::truth(value);
    if (depth > 64)
        return;
    if (value.isArray()) {
        for (const QCborValue &element : value.toArray())
            readAll(element, depth + 1);
    } else if (value.isMap()) {
        for (const auto &[key, element] : value.toMap())
            readAll(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto parsed = OrderedJson::parse(text);
    if (!parsed)
        return 0;
    readAll(*parsed, 0);
    for (const auto format : {OrderedJson::Format::Compact, OrderedJson::Format::Indented}) {
        const QByteArray written = OrderedJson::write(*parsed, format);
        const auto again = OrderedJson::parse(written);
        check(again.has_value());
        check(*again == *parsed);
        check(OrderedJson::write(*again, format) == written);
    }
    return 0;
}
