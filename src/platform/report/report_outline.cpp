// The outline entries: the template's expansion marks each entry's characters with a
// title (the one character property the HTML reader keeps); the report, once read, keeps
// the entry as properties of its own and gives the title back to the object the entry
// lies in, so that the preview's editors find their objects as before.
#include "platform/report/report_outline.h"

#include <QTextBlock>
#include <QTextCursor>

#include <utility>

#include "platform/report/report_document_internal.h"

namespace zorvan {

using namespace report_internal;

namespace {

constexpr QLatin1String kOutlinePrefix {"zorvan:outline:"};

} // namespace

void report_internal::TakeOutlineMarks(QTextDocument& document)
{
    struct Mark {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Mark> marks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const QString title = format.toolTip();
            if (!title.startsWith(kOutlinePrefix))
                continue;
            // "zorvan:outline:<level>:<entry>", then "|" and the object's mark when it has one.
            const qsizetype bar = title.indexOf(QLatin1Char('|'));
            const QStringView entry
                = QStringView(title).mid(kOutlinePrefix.size(), bar < 0 ? -1 : bar - kOutlinePrefix.size());
            const qsizetype colon = entry.indexOf(QLatin1Char(':'));
            bool levelOk = false;
            bool numberOk = false;
            const int level = colon > 0 ? entry.left(colon).toInt(&levelOk) : 0;
            const int number = colon > 0 ? entry.mid(colon + 1).toInt(&numberOk) : 0;
            if (bar >= 0)
                format.setToolTip(title.mid(bar + 1));
            else
                format.clearProperty(QTextFormat::TextToolTip);
            if (levelOk && numberOk) {
                format.setProperty(kOutlineLevel, level);
                format.setProperty(kOutlineEntry, number);
            }
            marks.push_back({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor cursor(&document);
    for (const Mark& mark : marks) {
        cursor.setPosition(mark.from);
        cursor.setPosition(mark.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(mark.format);
    }
}

std::vector<ReportOutlineEntry> ReportOutline(const QTextDocument& document)
{
    std::vector<ReportOutlineEntry> entries;
    int open = -1; // the entry being read
    int openBlock = -1; // the paragraph or cell its text came from last
    const auto close = [&entries] {
        if (entries.empty())
            return;
        QString& text = entries.back().text;
        text.remove(QChar::ObjectReplacementCharacter);
        text = text.simplified();
        if (text.isEmpty())
            entries.pop_back();
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(kOutlineEntry))
                continue;
            const int entry = format.intProperty(kOutlineEntry);
            if (entry != open) {
                close();
                entries.push_back({format.intProperty(kOutlineLevel), QString(), fragment.position()});
                open = entry;
            } else if (openBlock != block.blockNumber()) {
                entries.back().text += QLatin1Char(' ');
            }
            openBlock = block.blockNumber();
            entries.back().text += fragment.text();
        }
    }
    close();
    return entries;
}

} // namespace zorvan
