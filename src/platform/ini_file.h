#pragma once
// INI files as other programs read them: UTF-8 text, "[section]" headers, "key=value"
// lines, sections and keys kept in the order they were read or first set, key and
// section names as plain text (Cyrillic included, never escaped). Names compare without
// regard to case and keep their first spelling. Truth values are "1" and "0".
//
// Lines before the first header are kept and written back at the top; comment lines
// (";" or "#") and lines that are neither header nor key are kept in place. A section
// may be named by the empty text ("[]"). Values are single lines: a line break in a
// value is written as a space.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvan {

class IniFile {
public:
    // Larger files are no settings file; Load refuses them.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    static IniFile Parse(QByteArrayView bytes);
    QByteArray Serialize() const;

    // False when the file is missing, unreadable or larger than kMaxFileSize; the
    // object is then left empty.
    bool Load(const QString& path);
    // Writes the whole file through a temporary file and a rename; false on failure.
    bool Save(const QString& path) const;

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    bool HasSection(const QString& section) const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString Text(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // "0" is false, any other whole number true; anything else gives the fall-back.
    bool Bool(const QString& section, const QString& key, bool fallback) const;

    // Replaces the value in place, or adds the key at the end of its section (the
    // section at the end of the file when new).
    void SetValue(const QString& section, const QString& key, const QString& value);
    void SetBool(const QString& section, const QString& key, bool value);
    bool RemoveKey(const QString& section, const QString& key);

private:
    struct Line {
        QString key; // empty for a line kept as it is
        QString text; // the value, or the whole kept line
    };
    struct Section {
        QString name;
        bool headed = true; // false for the lines before the first header
        std::vector<Line> lines;
    };

    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    static Line* findKey(Section& section, const QString& key);

    std::vector<Section> m_sections;
};

} // namespace zorvan
