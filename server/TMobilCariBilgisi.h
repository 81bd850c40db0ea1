/*
 * Declares a customer card as a JSON record of thirty members: twenty-six texts, three amounts
 * held as double and one integer CARINO. Each member has a const getter and a setter named after
 * it without the F prefix. Text getters return references into the record rather than copies. The
 * source file's Kopyala and visitFields each touch every member, so the class, the copy and the
 * visitor must list the same thirty.
 */
#pragma once

#include "kit/net/JsonRecord.h"

#include <QString>

// A customer's card: address and contact data that prefill the mail and request windows.
class TMobilCariBilgisi : public kit::JsonRecord {
public:
    // A returned reference reflects later setter calls and is invalid once the record is gone;
    // copy the string to keep it.
    const QString& BILGISAYARID() const { return FBILGISAYARID; }
    void setBILGISAYARID(const QString& value) { FBILGISAYARID = value; }
    const QString& SEHIR() const { return FSEHIR; }
    void setSEHIR(const QString& value) { FSEHIR = value; }
    const QString& FAX1() const { return FFAX1; }
    void setFAX1(const QString& value) { FFAX1 = value; }
    const QString& SATICIMAIL() const { return FSATICIMAIL; }
    void setSATICIMAIL(const QString& value) { FSATICIMAIL = value; }
    const QString& SATICIADI() const { return FSATICIADI; }
    void setSATICIADI(const QString& value) { FSATICIADI = value; }
    const QString& CARIADI() const { return FCARIADI; }
    void setCARIADI(const QString& value) { FCARIADI = value; }
    const QString& EMAIL() const { return FEMAIL; }
    void setEMAIL(const QString& value) { FEMAIL = value; }
    const QString& VERGIDAIRESI() const { return FVERGIDAIRESI; }
    void setVERGIDAIRESI(const QString& value) { FVERGIDAIRESI = value; }
    const QString& YETKILI() const { return FYETKILI; }
    void setYETKILI(const QString& value) { FYETKILI = value; }
    const QString& AltGrup() const { return FAltGrup; }
    void setAltGrup(const QString& value) { FAltGrup = value; }
    const QString& TEL2() const { return FTEL2; }
    void setTEL2(const QString& value) { FTEL2 = value; }
    const QString& SIFRE() const { return FSIFRE; }
    void setSIFRE(const QString& value) { FSIFRE = value; }
    const QString& GSM() const { return FGSM; }
    void setGSM(const QString& value) { FGSM = value; }
    const QString& TEL1() const { return FTEL1; }
    void setTEL1(const QString& value) { FTEL1 = value; }
    const QString& ADRES2() const { return FADRES2; }
    void setADRES2(const QString& value) { FADRES2 = value; }
    // The three amounts come back by value, start at 0 on a new record, and are stored by their
    // setters exactly as given, with no rounding.
    double TLBORC() const { return FTLBORC; }
    void setTLBORC(double value) { FTLBORC = value; }
    double TLALACAK() const { return FTLALACAK; }
    void setTLALACAK(double value) { FTLALACAK = value; }
    const QString& ADRES1() const { return FADRES1; }
    void setADRES1(const QString& value) { FADRES1 = value; }
    const QString& ULKE() const { return FULKE; }
    void setULKE(const QString& value) { FULKE = value; }
    const QString& AnaGrup() const { return FAnaGrup; }
    void setAnaGrup(const QString& value) { FAnaGrup = value; }
    // CARINO is the only integer member; it is 0 until it is set or visited.
    int CARINO() const { return FCARINO; }
    void setCARINO(int value) { FCARINO = value; }
    double TLBAKIYE() const { return FTLBAKIYE; }
    void setTLBAKIYE(double value) { FTLBAKIYE = value; }
    const QString& VERGINO() const { return FVERGINO; }
    void setVERGINO(const QString& value) { FVERGINO = value; }
    const QString& MAIL() const { return FMAIL; }
    void setMAIL(const QString& value) { FMAIL = value; }
    const QString& OzelKod() const { return FOzelKod; }
    void setOzelKod(const QString& value) { FOzelKod = value; }
    const QString& KULLANICIADI() const { return FKULLANICIADI; }
    void setKULLANICIADI(const QString& value) { FKULLANICIADI = value; }
    const QString& SATICITELEFON() const { return FSATICITELEFON; }
    void setSATICITELEFON(const QString& value) { FSATICITELEFON = value; }
    const QString& CARIKOD() const { return FCARIKOD; }
    void setCARIKOD(const QString& value) { FCARIKOD = value; }
    const QString& FAX2() const { return FFAX2; }
    void setFAX2(const QString& value) { FFAX2 = value; }
    const QString& ILCE() const { return FILCE; }
    void setILCE(const QString& value) { FILCE = value; }

    void Kopyala(const TMobilCariBilgisi& kaynak); // every field of the source into this record
    QString typeName() const override;
    void visitFields(kit::RecordFields& fields) override;

private:
    // This order is the one Kopyala assigns in and visitFields visits in; a member added here
    // without a line in both is neither copied nor visited.
    QString FBILGISAYARID;
    QString FSEHIR;
    QString FFAX1;
    QString FSATICIMAIL;
    QString FSATICIADI;
    QString FCARIADI;
    QString FEMAIL;
    QString FVERGIDAIRESI;
    QString FYETKILI;
    QString FAltGrup;
    QString FTEL2;
    QString FSIFRE;
    QString FGSM;
    QString FTEL1;
    QString FADRES2;
    // Only the amounts and CARINO have initialisers; the texts start empty through QString's
    // default constructor.
    double FTLBORC = 0;
    double FTLALACAK = 0;
    QString FADRES1;
    QString FULKE;
    QString FAnaGrup;
    int FCARINO = 0;
    double FTLBAKIYE = 0;
    QString FVERGINO;
    QString FMAIL;
    QString FOzelKod;
    QString FKULLANICIADI;
    QString FSATICITELEFON;
    QString FCARIKOD;
    QString FFAX2;
    QString FILCE;
};
