#include "presentation/tracker/reports/tracker_report_pdf_fonts.h"

#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QMutex>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

static void initFontResources()
{
    static const bool initialised = [] {
        Q_INIT_RESOURCE(tracker_report_pdf_fonts);
        return true;
    }();
    Q_UNUSED(initialised);
}

namespace {

QByteArray resource(const QString &name)
{
    // The fonts live in a static library whose resource initialiser no code refers to.
    initFontResources();
    QFile file(u":/tracker_report_pdf_fonts/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[REPORT_PDF] missing font resource" << name;
        return {};
    }
    return file.readAll();
}

// The family under which the font file was registered; registering twice would add a
// second copy to the database.
QString registeredFamily(const QString &resourceName)
{
    static QMutex mutex;
    static QHash<QString, QString> families;
    const QMutexLocker lock(&mutex);
    if (const auto it = families.constFind(resourceName); it != families.cend())
        return *it;
    const int id = QFontDatabase::addApplicationFontFromData(resource(resourceName));
    const QStringList found = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = found.isEmpty() ? QString() : found.constFirst();
    if (family.isEmpty())
        qWarning().noquote() << "[REPORT_PDF] font not registered" << resourceName;
    families.insert(resourceName, family);
    return family;
}

QFont fontOf(const QString &resourceName, QFont::Weight weight)
{
    QFont font(registeredFamily(resourceName));
    font.setWeight(weight);
    font.setPointSizeF(10);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setKerning(false);
    return font;
}

} // namespace

QByteArray TrackerReportPdfFonts::regularData()
{
    return resource(u"DejaVuSans.ttf"_s);
}

QByteArray TrackerReportPdfFonts::boldData()
{
    return resource(u"DejaVuSans-Bold.ttf"_s);
}

QFont TrackerReportPdfFonts::regular()
{
    return fontOf(u"DejaVuSans.ttf"_s, QFont::Normal);
}

QFont TrackerReportPdfFonts::bold()
{
    return fontOf(u"DejaVuSans-Bold.ttf"_s, QFont::Bold);
}
