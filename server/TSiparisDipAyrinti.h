/*
 * Declares the order footer as a JSON record of eight text members. Each has a const getter that
 * returns a reference into the record and a setter that replaces the value. Kopyala and
 * visitFields in the source file list all eight in declaration order.
 */
#pragma once

#include "kit/net/JsonRecord.h"

#include <QString>

// The texts shown under an order.
class TSiparisDipAyrinti : public kit::JsonRecord {
public:
    // A returned reference follows later setter calls and dies with the record, so copy the value
    // to keep it.
    const QString& SizinMesaj() const { return FSizinMesaj; }
    void setSizinMesaj(const QString& value) { FSizinMesaj = value; }
    const QString& Durumu() const { return FDurumu; }
    void setDurumu(const QString& value) { FDurumu = value; }
    const QString& Veren() const { return FVeren; }
    void setVeren(const QString& value) { FVeren = value; }
    const QString& Kargo() const { return FKargo; }
    void setKargo(const QString& value) { FKargo = value; }
    const QString& BizimMesaj() const { return FBizimMesaj; }
    void setBizimMesaj(const QString& value) { FBizimMesaj = value; }
    const QString& TeslimCinsi() const { return FTeslimCinsi; }
    void setTeslimCinsi(const QString& value) { FTeslimCinsi = value; }
    const QString& KargoCinsi() const { return FKargoCinsi; }
    void setKargoCinsi(const QString& value) { FKargoCinsi = value; }
    const QString& SaticiNotu() const { return FSaticiNotu; }
    void setSaticiNotu(const QString& value) { FSaticiNotu = value; }

    void Kopyala(const TSiparisDipAyrinti& kaynak); // every field of the source into this record
    QString typeName() const override;
    void visitFields(kit::RecordFields& fields) override;

private:
    // All eight texts start empty; keep this list, Kopyala and visitFields in step when adding
    // one.
    QString FSizinMesaj;
    QString FDurumu;
    QString FVeren;
    QString FKargo;
    QString FBizimMesaj;
    QString FTeslimCinsi;
    QString FKargoCinsi;
    QString FSaticiNotu;
};
