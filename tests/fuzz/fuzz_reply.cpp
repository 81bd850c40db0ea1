// libFuzzer target for everything that reads bytes from the network: the reply reader
// (tables, scalars, streams) and the record reader. The first byte picks the reader; a
// clean NetError is the expected outcome for bad input, anything else is a finding.
#include "kit/data/Dataset.h"
#include "kit/data/DatasetError.h"
#include "kit/net/NetError.h"
#include "kit/net/RecordReader.h"
#include "kit/net/WireReader.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// Reads the body as a run of values whose kinds cycle with shape, so each starting shape tries a
// different order of kinds; the parity of shape picks the top-level key name.
void readReply(const std::string& body, std::uint8_t shape) {
    kit::WireLimits limits;
    // Caps the body the reader accepts at 1 << 20, that is 1,048,576 bytes.
    limits.maxBodyBytes = 1 << 20;
    kit::WireReader reader(body, (shape & 1) ? "params" : "result", limits);
    while (!reader.atEnd()) {
        // shape is a byte, so shape++ wraps at 256. Because 256 is not a multiple of 6, the cycle
        // of kinds shifts after a wrap.
        switch (shape++ % 6) {
        case 0: {
            auto table = reader.table();
            // Rendering every cell runs the display formatting for each decoded field type.
            for (int c = 0; c < table->fieldCount(); ++c)
                for (int r = 0; r < table->recordCount(); ++r)
                    (void)table->field(c).displayText(r);
            break;
        }
        case 1:
            (void)reader.int64();
            break;
        case 2:
            (void)reader.number();
            break;
        case 3:
            (void)reader.text();
            break;
        case 4:
            (void)reader.stream();
            break;
        default: {
            TAcilisEkranlariki screens;
            (void)reader.record(screens);
            break;
        }
        }
    }
    reader.finish();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The selector's value mod 4 picks one of three record types or the reply reader; its top six
    // bits, selector >> 2, become the reply reader's starting shape.
    const std::uint8_t selector = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        switch (selector % 4) {
        case 0: {
            TSonucBilgisi login;
            kit::RecordReader::fromJson(body, login);
            break;
        }
        case 1: {
            TAcilisEkranlariki screens;
            kit::RecordReader::fromJson(body, screens);
            break;
        }
        case 2: {
            TMobilCariBilgisi card;
            kit::RecordReader::fromJson(body, card);
            break;
        }
        default:
            readReply(body, std::uint8_t(selector >> 2));
            break;
        }
    } catch (const kit::NetError&) {
    } catch (const kit::DatasetError&) {
    }
    return 0;
}
