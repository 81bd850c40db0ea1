/*
 * Holds a profile-format settings file as its list of lines, each tagged with its section and, for
 * entries, its key, so a rewrite reproduces every line it does not understand. Reads take the
 * first matching entry. Writes either edit a line in place or insert one at the end of its
 * section, adding a header when needed. Nothing reaches disk before save.
 */
#include "kit/sys/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

namespace kit {

IniFile::IniFile(QString path)
    : m_path(std::move(path)) {
    QFile file(m_path);
    // A missing or unreadable file leaves no lines and exists() false; save creates the file
    // later.
    if (!file.open(QIODevice::ReadOnly)) return;
    m_exists = true;
    QString section;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        QString text = raw;
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        const QString trimmed = text.trimmed();
        Line line{section, {}, text};
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.section = section;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && trimmed.contains(QLatin1Char('='))) {
            // The key is the trimmed text before the first '='. Lines starting with ';' or without
            // any '=' keep an empty key, so find never matches them.
            line.key = trimmed.left(trimmed.indexOf(QLatin1Char('='))).trimmed();
        }
        m_lines.append(line);
    }
    while (!m_lines.isEmpty() && m_lines.last().text.trimmed().isEmpty())
        m_lines.removeLast();
}

int IniFile::find(const QString& section, const QString& key) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (!line.key.isEmpty() && line.section.compare(section, Qt::CaseInsensitive) == 0 &&
            line.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const int i = find(section, key);
    if (i < 0) return fallback;
    const QString& text = m_lines[i].text;
    // The value is everything after the first '=', so a=b=c reads as b=c.
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed(); // as Windows reads values
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    const QString value = readString(section, key).trimmed();
    if (value.isEmpty()) return fallback;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    // Any integer counts, so 2 gives true. The words true and false are accepted in any case, and
    // other words such as yes return the fallback.
    if (isNumber) return number != 0;
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return fallback;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A line break would start a new entry when the file is read again.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString text = key + QLatin1Char('=') + flat;
    const int i = find(section, key);
    if (i >= 0) {
        m_lines[i].text = text;
        return;
    }
    int insertAt = -1;
    for (int j = 0; j < m_lines.size(); ++j) {
        // insertAt ends just after the last line tagged with the section, which is the header
        // itself when the section has no entries yet.
        if (m_lines[j].section.compare(section, Qt::CaseInsensitive) == 0) insertAt = j + 1;
    }
    if (insertAt < 0) {
        m_lines.append(Line{section, {}, QLatin1Char('[') + section + QLatin1Char(']')});
        insertAt = int(m_lines.size());
    }
    // Keep a section's blank separator line after its entries.
    while (insertAt > 0 && m_lines[insertAt - 1].key.isEmpty() &&
           m_lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    // Example: lines [A], x=1, an empty line and [B] give insertAt 3; the walk back stops at 2, so
    // the new entry lands before the blank line.
    m_lines.insert(insertAt, Line{section, key, text});
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save() {
    QSaveFile file(m_path);
    // The new file is created for its owner alone (it may hold a password); the mode is
    // set again after the rename in case an older file's wider mode was carried over.
    const mode_t oldMask = ::umask(077);
    // Under the 077 mask, the temporary file that QSaveFile opens gets owner-only permissions.
    const bool opened = file.open(QIODevice::WriteOnly);
    ::umask(oldMask);
    if (!opened) return false;
    QByteArray bytes;
    // Every line, the last included, is written with a CRLF ending, whatever endings the file was
    // read with.
    for (const Line& line : m_lines)
        bytes += line.text.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size()) return false;
    if (!file.commit()) return false;
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_exists = true;
    return true;
}

} // namespace kit
