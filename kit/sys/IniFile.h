#pragma once

#include <QList>
#include <QString>

namespace kit {

// A settings file in the Windows profile format ("[section]", "key=value"), UTF-8.
// Sections and keys compare without regard to case; lines it does not understand are kept.
// Changes stay in memory until save(), which replaces the file atomically and leaves it
// readable by its owner only.
class IniFile {
public:
    explicit IniFile(QString path); // reads the file when it exists
    bool exists() const { return m_exists; }

    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const; // "1" / "0"
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    bool save(); // false when the file could not be written (the old one is then unchanged)

private:
    struct Line {
        QString section; // the section the line belongs to
        QString key;     // empty for headers, comments and other lines
        QString text;    // the whole line as written
    };
    int find(const QString& section, const QString& key) const;

    QString m_path;
    bool m_exists = false;
    QList<Line> m_lines;
};

} // namespace kit
