/*
 * Holds the login record as a kit::JsonRecord. Each private field sits behind a plain getter and
 * setter pair that neither checks nor converts, so values go in and come out exactly as stored.
 * Kopyala copies a whole record field by field. typeName and visitFields override the base
 * record's hooks, which name the type and walk its fields. Numbers start at 0 and the flag at
 * false, except the customer type and the version, which start at 1.
 */
#pragma once

#include "kit/net/JsonRecord.h"

#include <QString>

// The login record: filled from the server at login, completed with the workstation's
// own facts, and sent as a copy with every call that names the user.
class TSonucBilgisi : public kit::JsonRecord {
public:
    // String getters return a reference into this record. It stays valid only while the record
    // lives, and a later setter call changes what it reads.
    const QString& BILGISAYARID() const { return FBILGISAYARID; }
    void setBILGISAYARID(const QString& value) { FBILGISAYARID = value; }
    const QString& SaticiMail() const { return FSaticiMail; }
    void setSaticiMail(const QString& value) { FSaticiMail = value; }
    int Sirano() const { return FSirano; }
    void setSirano(int value) { FSirano = value; }
    const QString& CariAdi() const { return FCariAdi; }
    void setCariAdi(const QString& value) { FCariAdi = value; }
    const QString& SIFRE() const { return FSIFRE; }
    void setSIFRE(const QString& value) { FSIFRE = value; }
    int SaticiNo() const { return FSaticiNo; }
    void setSaticiNo(int value) { FSaticiNo = value; }
    int CARINO() const { return FCARINO; }
    void setCARINO(int value) { FCARINO = value; }
    int AKTIF() const { return FAKTIF; }
    void setAKTIF(int value) { FAKTIF = value; }
    const QString& Kullanicimail() const { return FKullanicimail; }
    void setKullanicimail(const QString& value) { FKullanicimail = value; }
    const QString& ADI() const { return FADI; }
    void setADI(const QString& value) { FADI = value; }
    const QString& SaticiTelefon() const { return FSaticiTelefon; }
    void setSaticiTelefon(const QString& value) { FSaticiTelefon = value; }
    const QString& carikod() const { return Fcarikod; }
    void setcarikod(const QString& value) { Fcarikod = value; }
    bool Varmi() const { return FVarmi; }
    void setVarmi(bool value) { FVarmi = value; }
    const QString& SaticiAdi() const { return FSaticiAdi; }
    void setSaticiAdi(const QString& value) { FSaticiAdi = value; }
    const QString& BilgiSayarAdi() const { return FBilgiSayarAdi; }
    void setBilgiSayarAdi(const QString& value) { FBilgiSayarAdi = value; }
    const QString& Disip() const { return FDisip; }
    void setDisip(const QString& value) { FDisip = value; }
    const QString& Icip() const { return FIcip; }
    void setIcip(const QString& value) { FIcip = value; }
    const QString& BilgisayarKullanici() const { return FBilgisayarKullanici; }
    void setBilgisayarKullanici(const QString& value) { FBilgisayarKullanici = value; }
    int MusteriTipi() const { return FMusteriTipi; }
    void setMusteriTipi(int value) { FMusteriTipi = value; }
    int Version() const { return FVersion; }
    void setVersion(int value) { FVersion = value; }

    void Kopyala(const TSonucBilgisi& kaynak); // every field of the source into this record
    QString typeName() const override;
    // The override of the base record's field walk; each field it visits must also be copied by
    // Kopyala for a copy to be whole.
    void visitFields(kit::RecordFields& fields) override;

private:
    QString FBILGISAYARID;
    QString FSaticiMail;
    int FSirano = 0;
    QString FCariAdi;
    QString FSIFRE;
    int FSaticiNo = 0;
    int FCARINO = 0;
    int FAKTIF = 0;
    QString FKullanicimail;
    QString FADI;
    QString FSaticiTelefon;
    QString Fcarikod;
    bool FVarmi = false;
    QString FSaticiAdi;
    QString FBilgiSayarAdi;
    QString FDisip;
    QString FIcip;
    QString FBilgisayarKullanici;
    // Starts at 1, unlike the other numbers, so a record never set from a reply still reads
    // customer type 1.
    int FMusteriTipi = 1;
    // Also starts at 1; setVersion overwrites it with whatever it is given, with no range check.
    int FVersion = 1;
};
