#pragma once

#include "kit/net/JsonRecord.h"
#include "server/TAcilisEkran.h"

#include <QList>
#include <memory>

// All opening screens at once, in the order the server sends them.
class TAcilisEkranlariki : public kit::JsonRecord {
public:
    const QList<std::shared_ptr<TAcilisEkran>>& Ekranlar() const { return FEkranlar; }
    void setEkranlar(const QList<std::shared_ptr<TAcilisEkran>>& value) { FEkranlar = value; }

    QString typeName() const override;
    void visitFields(kit::RecordFields& fields) override;

private:
    QList<std::shared_ptr<TAcilisEkran>> FEkranlar;
};
