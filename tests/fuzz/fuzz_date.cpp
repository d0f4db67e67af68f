// Fuzz target: typed dates and the keys made from them.
// Input: a step count (two bytes), then the text.

#include "base/date.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    fuzzsupport::prepare();
    // The first two bytes are taken little-endian as a signed 16-bit count, so passi runs from
    // -32768 to 32767. For example, 0xFF 0xFF gives -1.
    const int passi = std::int16_t(data[0] | (data[1] << 8));
    const QByteArray bytes = fuzzsupport::toBytes(data + 2, size - 2);
    const QString testo = platform::decodeCp1252(bytes);

    // g, m and a keep whatever TestoInData leaves in them, zeros included, and feed every later
    // call. So those calls also see parts that are not a valid date.
    int g = 0, m = 0, a = 0;
    (void)base::TestoInData(testo, g, m, a);
    (void)base::NormalizzaDataOVuota(testo);
    (void)base::NomeGiornoTesto(testo);
    (void)base::DataInAAMMGG(testo);
    (void)base::TestoDataInAAAAMMGG(testo);
    (void)base::AnnoCortoDaTestoData(testo);
    // The second key is chiave plus passi, summed in 64 bits and clamped to the int range so it
    // cannot overflow. For example, chiave INT_MAX with passi 5 stays INT_MAX.
    const int chiave = base::TestoDataInChiave(testo);
    (void)base::ChiaveInTestoData(chiave);
    (void)base::Chiave31InTestoData(base::ChiaveData31(g, m, a));
    (void)base::GiorniTraChiavi(
        chiave, int(std::clamp<qint64>(qint64(chiave) + passi, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max())));
    (void)base::GiornoSettimana(g, m, a);
    (void)base::CodiceData(g, m, a);
    (void)base::DataInDataOra(g, m, a);
    // The day move starts from the date the month move left, not from the parsed one.
    base::SpostaMese(g, m, a, passi);
    base::SpostaGiorni(g, m, a, passi);
    (void)base::DataInTesto(g, m, a);

    // With at least 8 bytes, the first 8 are copied bit for bit into a double, so the date-time
    // functions also get NaN, infinities and huge values.
    if (bytes.size() >= 8) {
        double valore = 0;
        std::memcpy(&valore, bytes.constData(), sizeof valore);
        (void)base::DataOraInTesto(valore);
        (void)base::OraInTesto(valore);
        (void)base::DataOraInChiave(valore);
        (void)base::AnnoDataOra(valore);
    }
    return 0;
}
