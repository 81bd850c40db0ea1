/*
 * Declares a record of six order counters by state, each an int that starts at 0 and is read and
 * written through plain getters and setters with no checks. It derives from kit::JsonRecord and
 * overrides typeName and visitFields, which name it and walk its six fields; Kopyala copies
 * another record's counters into this one.
 */
#pragma once

#include "kit/net/JsonRecord.h"

#include <QString>

// Order counters by state, for the buttons of the customer selection window.
class TTusSonuclari : public kit::JsonRecord {
public:
    int Alindi() const { return FAlindi; }
    void setAlindi(int value) { FAlindi = value; }
    int Onaylandi() const { return FOnaylandi; }
    void setOnaylandi(int value) { FOnaylandi = value; }
    int ParcaliHazirlandi() const { return FParcaliHazirlandi; }
    void setParcaliHazirlandi(int value) { FParcaliHazirlandi = value; }
    int SevkEdildi() const { return FSevkEdildi; }
    void setSevkEdildi(int value) { FSevkEdildi = value; }
    int Hazirlandi() const { return FHazirlandi; }
    void setHazirlandi(int value) { FHazirlandi = value; }
    int Goruldu() const { return FGoruldu; }
    void setGoruldu(int value) { FGoruldu = value; }

    void Kopyala(const TTusSonuclari& kaynak); // every field of the source into this record
    QString typeName() const override;
    void visitFields(kit::RecordFields& fields) override;

private:
    int FAlindi = 0;
    int FOnaylandi = 0;
    int FParcaliHazirlandi = 0;
    int FSevkEdildi = 0;
    int FHazirlandi = 0;
    int FGoruldu = 0;
};
