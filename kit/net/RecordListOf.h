#pragma once

#include "kit/net/JsonRecord.h"
#include "kit/net/RecordList.h"

#include <QList>
#include <memory>

namespace kit {

// Adapts a QList of shared records of one class to RecordList.
template <class T>
class RecordListOf : public RecordList {
public:
    explicit RecordListOf(QList<std::shared_ptr<T>>& items)
        : m_items(items) {}
    int count() const override { return int(m_items.size()); }
    const JsonRecord* at(int index) const override { return m_items.at(index).get(); }
    std::shared_ptr<JsonRecord> create() const override { return std::make_shared<T>(); }
    void clear() override { m_items.clear(); }
    void append(const std::shared_ptr<JsonRecord>& element) override {
        // The reader checks the type name before it appends, so this cast cannot fail.
        m_items.append(std::static_pointer_cast<T>(element));
    }

private:
    QList<std::shared_ptr<T>>& m_items;
};

} // namespace kit
