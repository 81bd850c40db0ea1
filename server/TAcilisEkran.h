#pragma once

#include "kit/net/JsonRecord.h"

#include <QString>

// One opening screen (an announcement or an opening advertisement). The picture
// travels as hexadecimal text, two digits per byte.
class TAcilisEkran : public kit::JsonRecord {
public:
    int SiraNo() const { return FSiraNo; }
    void setSiraNo(int value) { FSiraNo = value; }
    const QString& Resim() const { return FResim; }
    void setResim(const QString& value) { FResim = value; }
    const QString& Baslik() const { return FBaslik; }
    void setBaslik(const QString& value) { FBaslik = value; }
    const QString& Arama() const { return FArama; }
    void setArama(const QString& value) { FArama = value; }

    QString typeName() const override;
    void visitFields(kit::RecordFields& fields) override;

private:
    int FSiraNo = 0;
    QString FResim;
    QString FBaslik;
    QString FArama;
};
