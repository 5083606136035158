# The exports of a training report: narrowing it to chosen players, the server's export
# addresses, the local CSV, the printable SVG charts with the reader that paints them, the
# local A4 PDF with its fonts and page machinery, and the viewer that shows and saves them.
find_package(Qt6 6.4 REQUIRED COMPONENTS Pdf PdfWidgets)
velmoranda_app_module(NAME tracker_report_export
  SOURCES
    presentation/tracker/reports/tracker_report_pdf_fonts.qrc
    presentation/tracker/reports/tracker_report_pdf_fonts.cpp presentation/tracker/reports/tracker_report_pdf_fonts.h
    presentation/tracker/reports/tracker_report_svg_picture.cpp presentation/tracker/reports/tracker_report_svg_picture.h
    presentation/tracker/reports/tracker_report_pdf_layout.cpp presentation/tracker/reports/tracker_report_pdf_layout_p.h
    presentation/tracker/reports/tracker_report_pdf_document.cpp presentation/tracker/reports/tracker_report_pdf_document_p.h
    presentation/tracker/reports/tracker_report_pdf.cpp presentation/tracker/reports/tracker_report_pdf.h
    presentation/tracker/reports/tracker_report_values.cpp presentation/tracker/reports/tracker_report_values.h
    presentation/tracker/reports/tracker_report_sections.cpp presentation/tracker/reports/tracker_report_sections.h
    presentation/tracker/reports/tracker_report_selection.cpp presentation/tracker/reports/tracker_report_selection.h
    presentation/tracker/reports/tracker_report_data_uri.cpp presentation/tracker/reports/tracker_report_data_uri.h
    presentation/tracker/reports/tracker_report_csv.cpp presentation/tracker/reports/tracker_report_csv.h
    presentation/tracker/reports/tracker_report_export_uris.cpp presentation/tracker/reports/tracker_report_export_uris.h
    presentation/tracker/reports/tracker_report_svg_charts.cpp presentation/tracker/reports/tracker_report_svg_charts.h
    presentation/tracker/reports/tracker_export_payload.cpp presentation/tracker/reports/tracker_export_payload.h
    presentation/tracker/reports/tracker_export_viewer.cpp presentation/tracker/reports/tracker_export_viewer.h
  DEPENDS app_tracker_reports app_core velmoranda_toolkit velmoranda_platform_api velmoranda_engine
  QT Gui Widgets Concurrent Pdf PdfWidgets Network)
