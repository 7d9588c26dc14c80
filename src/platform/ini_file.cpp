#include "platform/ini_file.h"

#include "platform/atomic_save.h"
#include "platform/file_read.h"

#include <QFile>
#include <QSet>

namespace zorvan {

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Adds the key to the names met; false when a name equal without regard to case was met.
bool Unique(QSet<QString>& names, const QString& key)
{
    const QString folded = key.toCaseFolded();
    if (names.contains(folded))
        return false;
    names.insert(folded);
    return true;
}

QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

IniFile IniFile::Parse(QByteArrayView bytes)
{
    // Every byte-order mark at the start: an editor that added one to a file that had one
    // leaves several, and a second one would make the first header an unknown line.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    IniFile ini;
    ini.m_sections.push_back(Section {QString(), false, {}});
    // The keys of the section being read, case-folded: a repeated key is found at once,
    // not by a walk over the section's keys at every line.
    QSet<QString> keys;
    const QString text = QString::fromUtf8(bytes);
    for (QString raw : text.split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            ini.m_sections.push_back(Section {line.mid(1, line.size() - 2).trimmed(), true, {}});
            keys.clear();
            continue;
        }
        Section& current = ini.m_sections.back();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const bool comment = line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
        if (comment || eq <= 0) {
            current.lines.push_back(Line {QString(), raw});
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A repeated key: the first one counts, as other readers do; the later is kept.
        if (!Unique(keys, key))
            current.lines.push_back(Line {QString(), raw});
        else
            current.lines.push_back(Line {key, value});
    }
    // The trailing empty line of a file that ends with a line break is no content.
    Section& last = ini.m_sections.back();
    if (!last.lines.empty() && last.lines.back().key.isEmpty() && last.lines.back().text.isEmpty())
        last.lines.pop_back();
    if (ini.m_sections.front().lines.empty())
        ini.m_sections.erase(ini.m_sections.begin());
    return ini;
}

QByteArray IniFile::Serialize() const
{
    QString text;
    for (const Section& section : m_sections) {
        if (section.headed)
            text += QLatin1Char('[') + section.name + QLatin1String("]\n");
        for (const Line& line : section.lines) {
            if (line.key.isEmpty())
                text += line.text;
            else
                text += line.key + QLatin1Char('=') + line.text;
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

bool IniFile::Load(const QString& path)
{
    m_sections.clear();
    const FileRead read = ReadRegularFile(path, kMaxFileSize);
    if (!read.Ok())
        return false;
    *this = Parse(read.bytes);
    return true;
}

bool IniFile::Save(const QString& path) const
{
    try {
        SaveFileAtomically(path, Serialize());
        return true;
    } catch (const SaveError&) {
        return false;
    }
}

IniFile::Section* IniFile::find(const QString& section)
{
    for (Section& s : m_sections)
        if (s.headed && SameName(s.name, section))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    return const_cast<IniFile*>(this)->find(section);
}

IniFile::Line* IniFile::findKey(Section& section, const QString& key)
{
    for (Line& line : section.lines)
        if (!line.key.isEmpty() && SameName(line.key, key))
            return &line;
    return nullptr;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        if (s.headed)
            names << s.name;
    return names;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = find(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                keys << line.key;
    return keys;
}

bool IniFile::HasSection(const QString& section) const
{
    return find(section) != nullptr;
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    if (const Line* line = findKey(const_cast<Section&>(*s), key))
        return line->text;
    return std::nullopt;
}

QString IniFile::Text(const QString& section, const QString& key, const QString& fallback) const
{
    return Value(section, key).value_or(fallback);
}

bool IniFile::Bool(const QString& section, const QString& key, bool fallback) const
{
    const std::optional<QString> text = Value(section, key);
    if (!text)
        return fallback;
    bool ok = false;
    const qlonglong number = text->toLongLong(&ok);
    return ok ? number != 0 : fallback;
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value)
{
    const QString name = OneLine(key).trimmed();
    if (name.isEmpty())
        return;
    Section* s = find(section);
    if (!s) {
        m_sections.push_back(Section {OneLine(section).trimmed(), true, {}});
        s = &m_sections.back();
    }
    if (Line* line = findKey(*s, name)) {
        line->text = OneLine(value).trimmed();
        return;
    }
    // After the section's last key, before the blank lines and comments that follow it.
    auto at = s->lines.end();
    while (at != s->lines.begin() && std::prev(at)->key.isEmpty())
        --at;
    s->lines.insert(at, Line {name, OneLine(value).trimmed()});
}

void IniFile::SetBool(const QString& section, const QString& key, bool value)
{
    SetValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::RemoveKey(const QString& section, const QString& key)
{
    Section* s = find(section);
    if (!s)
        return false;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (!it->key.isEmpty() && SameName(it->key, key)) {
            s->lines.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace zorvan
