/*
 * Fills records from On-Demand JSON objects. readObject walks an object's members in any order: it
 * checks "type" against the target's typeName, keeps "id", and hands each member of "fields" to a
 * FieldReader. The record's visitFields then offers every declared field, and the one with the
 * same name takes the value. List fields go through readList and readElement. An element carrying
 * "ref" resolves through m_objects to an object registered earlier by the same reader, so both
 * places share one shared_ptr. Depth grows by one per list and per list element and is checked
 * against maxDepth.
 */
#include "kit/net/RecordReader.h"

#include "kit/net/JsonScalars.h"
#include "kit/net/RecordFields.h"
#include "kit/net/RecordList.h"

namespace kit {

namespace {
using simdjson::ondemand::object;
using simdjson::ondemand::value;

// Assigns one JSON member to the field of the same name, if the record has one.
class FieldReader : public RecordFields {
public:
    // One FieldReader exists per JSON member. visitFields calls field once per declared field, and
    // only the field whose name equals the key reads the value.
    FieldReader(std::string_view key, value& json, RecordReader& reader, const WireLimits& limits,
                std::size_t depth)
        : m_key(key)
        , m_json(json)
        , m_reader(reader)
        , m_limits(limits)
        , m_depth(depth) {}

    bool found() const { return m_found; }

    void field(const char* name, QString& target) override {
        if (match(name)) target = JsonScalars::text(m_json, m_limits);
    }
    void field(const char* name, int& target) override {
        if (match(name)) target = JsonScalars::int32(m_json);
    }
    void field(const char* name, double& target) override {
        if (match(name)) target = JsonScalars::number(m_json);
    }
    void field(const char* name, bool& target) override {
        if (match(name)) target = JsonScalars::boolean(m_json);
    }
    void field(const char* name, RecordList& target) override {
        // A list field counts one level deeper than the record that holds it.
        if (match(name)) m_reader.readList(m_json, target, m_depth + 1);
    }

private:
    // m_found lets only the first declared field with this name read the value, which On-Demand
    // iteration can consume only once.
    bool match(const char* name) {
        if (m_found || m_key != name) return false;
        m_found = true;
        return true;
    }

    std::string_view m_key;
    value& m_json;
    RecordReader& m_reader;
    const WireLimits& m_limits;
    std::size_t m_depth;
    bool m_found = false;
};

// The key is unescaped, so a key written with escapes still compares equal to the plain field
// name.
std::string_view memberKey(simdjson::ondemand::field& member) {
    std::string_view key;
    JsonScalars::check(member.unescaped_key().get(key), "üye adı");
    return key;
}
} // namespace

RecordReader::RecordReader(const WireLimits& limits)
    : m_limits(limits) {}

// A null value returns false and leaves into as it was.
bool RecordReader::read(value json, JsonRecord& into, std::size_t depth) {
    if (JsonScalars::isNull(json)) return false;
    object obj;
    JsonScalars::check(json.get_object().get(obj), "nesne");
    readObject(obj, into, nullptr, depth);
    return true;
}

// The size is checked before the body is copied into the padded string. allocate passes maxDepth,
// so simdjson itself also refuses deeper nesting, with DEPTH_ERROR. Each call uses a new reader,
// so ids from one body never resolve references in another.
bool RecordReader::fromJson(std::string_view json, JsonRecord& into, const WireLimits& limits) {
    if (json.size() > limits.maxBodyBytes) JsonScalars::fail(QStringLiteral("veri boyut sınırını aşıyor"));
    simdjson::padded_string padded(json);
    simdjson::ondemand::parser parser;
    JsonScalars::check(parser.allocate(padded.size(), limits.maxDepth), "nesne");
    simdjson::ondemand::document doc;
    JsonScalars::check(parser.iterate(padded).get(doc), "nesne");
    // The root is the document itself, which has its own null and object reads.
    bool null = false;
    JsonScalars::check(doc.is_null().get(null), "nesne");
    const bool present = !null;
    if (present) {
        object obj;
        JsonScalars::check(doc.get_object().get(obj), "nesne");
        RecordReader reader(limits);
        reader.readObject(obj, into, nullptr, 1);
    }
    // This runs for a null root too, so "null x" still fails.
    JsonScalars::checkEnd(doc);
    return present;
}

void RecordReader::readObject(object obj, JsonRecord& into, const std::shared_ptr<JsonRecord>& shared,
                              std::size_t depth) {
    // Depth trace: the top record is 1, its list field 2, that list's elements 3, and a list
    // inside an element 4. With maxDepth 3, that last list fails.
    if (depth > m_limits.maxDepth) JsonScalars::fail(QStringLiteral("iç içe geçme sınırı aşıldı"));
    bool typed = false;
    bool haveId = false;
    std::int64_t id = 0;
    for (auto result : obj) {
        simdjson::ondemand::field member;
        JsonScalars::check(std::move(result).get(member), "nesne üyesi");
        const std::string_view key = memberKey(member);
        value json = member.value();
        if (key == "type") {
            const QString type = JsonScalars::text(json, m_limits);
            if (type != into.typeName())
                JsonScalars::fail(QStringLiteral("%1 bekleniyordu, %2 geldi").arg(into.typeName(), type));
            typed = true;
        } else if (key == "id") {
            id = JsonScalars::int64(json);
            haveId = true;
        } else if (key == "fields") {
            object fields;
            JsonScalars::check(json.get_object().get(fields), "alanlar nesnesi");
            for (auto fieldResult : fields) {
                simdjson::ondemand::field f;
                JsonScalars::check(std::move(fieldResult).get(f), "alan");
                const std::string_view name = memberKey(f);
                value fieldValue = f.value();
                FieldReader reader(name, fieldValue, *this, m_limits, depth);
                into.visitFields(reader);
                // Every member of "fields" must be a declared field. Declared fields the JSON
                // leaves out keep their defaults.
                if (!reader.found())
                    JsonScalars::fail(
                        QStringLiteral("%1 sınıfında %2 alanı yok")
                            .arg(into.typeName(), QString::fromUtf8(name.data(), qsizetype(name.size()))));
            }
        } else {
            JsonScalars::fail(QStringLiteral("nesnede bilinmeyen üye: %1")
                                  .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
        }
    }
    // The check comes after the loop because "type" may arrive after the other members.
    if (!typed) JsonScalars::fail(QStringLiteral("nesnenin türü yok"));
    // The id is registered only after the whole object has been read. A reference to an object
    // from within its own fields is therefore still unknown and fails.
    if (haveId) {
        if (m_objects.count(id))
            JsonScalars::fail(QStringLiteral("nesne numarası %1 iki kez kullanılmış").arg(id));
        // A top-level target is owned by the caller; references to it need no ownership.
        m_objects.emplace(id, shared ? shared
                                     : std::shared_ptr<JsonRecord>(std::shared_ptr<JsonRecord>{}, &into));
    }
}

// Clearing first means the list holds only what this JSON brings, and a null value leaves it
// empty.
void RecordReader::readList(value json, RecordList& list, std::size_t depth) {
    if (depth > m_limits.maxDepth) JsonScalars::fail(QStringLiteral("iç içe geçme sınırı aşıldı"));
    list.clear();
    if (JsonScalars::isNull(json)) return; // an empty dynamic array may travel as null
    simdjson::ondemand::array items;
    JsonScalars::check(json.get_array().get(items), "dizi");
    for (auto itemResult : items) {
        value item;
        JsonScalars::check(std::move(itemResult).get(item), "dizi öğesi");
        // A null element is not appended, so [null, {...}] yields a one-element list.
        std::shared_ptr<JsonRecord> element = readElement(item, list, depth + 1);
        if (element) list.append(element);
    }
}

// create() runs before the reader knows whether this is a reference. For a reference, the new
// element serves only to supply the expected typeName.
std::shared_ptr<JsonRecord> RecordReader::readElement(value json, const RecordList& list, std::size_t depth) {
    if (JsonScalars::isNull(json)) return nullptr;
    object obj;
    JsonScalars::check(json.get_object().get(obj), "nesne");
    std::shared_ptr<JsonRecord> element = list.create();
    // A reference is {"type", "ref"}; anything else is a whole object.
    std::int64_t ref = 0;
    bool isRef = false;
    {
        simdjson::ondemand::value refValue;
        // find_field_unordered searches the whole object wherever "ref" stands. reset then rewinds
        // it, so readObject or the reference loop below starts again at the first member.
        const auto error = obj.find_field_unordered("ref").get(refValue);
        if (error == simdjson::SUCCESS) {
            ref = JsonScalars::int64(refValue);
            isRef = true;
        } else if (error != simdjson::NO_SUCH_FIELD) {
            JsonScalars::fail(error, "nesne");
        }
        JsonScalars::check(obj.reset().error(), "nesne");
    }
    if (!isRef) {
        readObject(obj, *element, element, depth);
        return element;
    }
    // A reference may carry only "type" and "ref". The type is checked here if present, and the
    // referenced object's type is checked below in any case.
    for (auto result : obj) {
        simdjson::ondemand::field member;
        JsonScalars::check(std::move(result).get(member), "nesne üyesi");
        const std::string_view key = memberKey(member);
        value v = member.value();
        if (key == "type") {
            const QString type = JsonScalars::text(v, m_limits);
            if (type != element->typeName())
                JsonScalars::fail(QStringLiteral("%1 bekleniyordu, %2 geldi").arg(element->typeName(), type));
        } else if (key != "ref") {
            JsonScalars::fail(QStringLiteral("başvuruda bilinmeyen üye: %1")
                                  .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
        }
    }
    const auto earlier = m_objects.find(ref);
    if (earlier == m_objects.end())
        JsonScalars::fail(QStringLiteral("bilinmeyen nesne başvurusu: %1").arg(ref));
    // Matching type names keep the static_pointer_cast in RecordListOf correct for an object
    // shared across lists.
    if (earlier->second->typeName() != element->typeName())
        JsonScalars::fail(QStringLiteral("başvurulan nesnenin türü uyuşmuyor"));
    // The earlier object itself is returned, not a copy, so both list positions point to the same
    // record.
    return earlier->second;
}

} // namespace kit
