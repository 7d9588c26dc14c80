/*
 * Builds the filter texts for file dialogs in two steps. FileFilter joins the fixed caption and
 * pattern pairs of the requested kinds with "|", and QtFileFilter turns such a text into the form
 * Qt's dialogs take.
 */
#include "platform/file_dialogs.h"

namespace zorvan {

QString QtFileFilter(const QString& aPairs)
{
    const QStringList parts = aPairs.split(QLatin1Char('|'));
    QStringList filters;
    // Takes two pieces at a time; a last caption without patterns is dropped, so "A|*.a|B" gives
    // only "A (*.a)". Qt separates patterns by spaces, hence "*.bmp;*.jpg" becomes "*.bmp *.jpg".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// Literals only: FileFilter may be called while other files' constants are made.
QString pair(FileKind aKind)
{
    switch (aKind) {
    case FileKind::Project: return QStringLiteral("Объекты Zorvan|*.zorvan");
    case FileKind::ExchangeFile: return QStringLiteral("Файлы обмена с чертёжной программой|*.teplo");
    case FileKind::ProText: return QStringLiteral("Объекты в текстовом формате прежних версий|*.pro");
    case FileKind::DataBlock: return QStringLiteral("Блок данных для Zorvan|*.zorvanbox");
    case FileKind::LayerComposition: return QStringLiteral("Описание состава ограждения|*.zorvanogr");
    case FileKind::SettlementList: return QStringLiteral("Список населённых пунктов|*.libx");
    case FileKind::SettlementListAny: return QStringLiteral("Списки населённых пунктов|*.libx;*.lib");
    case FileKind::Picture: return QStringLiteral("Рисунки|*.bmp;*.jpg");
    case FileKind::ReportTemplate: return QStringLiteral("Шаблоны отчётов|*.html");
    case FileKind::OldPassport: return QStringLiteral("Старые расчеты|*.en");
    case FileKind::Pdf: return QStringLiteral("Документ PDF|*.pdf");
    case FileKind::Odt: return QStringLiteral("Текст OpenDocument|*.odt");
    case FileKind::PreparedReport: return QStringLiteral("Подготовленный отчёт|*.zrp");
    case FileKind::AnyFile: return QStringLiteral("Все файлы|*");
    }
    return QString();
}

} // namespace

QString FileFilter(std::initializer_list<FileKind> aKinds)
{
    QStringList pairs;
    // Each pair already holds one "|" between caption and patterns, so joining with "|" keeps the
    // two alternating as QtFileFilter expects.
    for (FileKind kind : aKinds)
        pairs << pair(kind);
    return pairs.join(QLatin1Char('|'));
}

} // namespace zorvan
