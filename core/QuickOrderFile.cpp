#include "core/QuickOrderFile.h"

#include <QFile>
#include <QStringDecoder>

QString QuickOrderFile::read(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Dosya açılamadı: %1").arg(file.errorString());
        return {};
    }
    if (file.size() > kMaxBytes) {
        error = QStringLiteral("Dosya çok büyük (en fazla 8 MB).");
        return {};
    }
    return decode(file.readAll(), error);
}

QString QuickOrderFile::decode(const QByteArray& bytes, QString& error) {
    error.clear();
    // Spreadsheet workbooks are zip archives (.xlsx) or compound documents (.xls).
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0")) {
        error = QStringLiteral("Excel çalışma kitabı alınamadı: dosyayı Excel'de \"CSV (virgülle ayrılmış)\" "
                               "olarak kaydedip o dosyayı seçiniz.");
        return {};
    }
    if (bytes.contains('\0')) {
        error = QStringLiteral("Dosya bir metin ya da CSV dosyası değil.");
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    QStringDecoder turkish("windows-1254");
    if (turkish.isValid()) {
        text = turkish(bytes);
        if (!turkish.hasError()) return text;
    }
    return QString::fromLatin1(bytes);
}
