// Fuzz target: the small text files of an archive (standard field names, shared and station
// options, active fields, column widths) and the catalogue parameters file.

#include "archive/opzioni.h"
#include "archive/parametri_catalogo.h"
#include "fuzz_support.h"

#include <cstdlib>

namespace {

/// What a reader made of a file, written and read again, writes the same bytes.
template <class Leggi, class Scrivi>
void stessiByte(const QByteArray& bytes, Leggi leggi, Scrivi scrivi)
{
    // The first write may normalise what the input held, so only the second round trip must be
    // stable: bytes the reader drops or repairs do not trip the check.
    const QByteArray scritti = scrivi(leggi(bytes));
    if (scrivi(leggi(scritti)) != scritti)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    // The first byte picks the archive type modulo 7 and later the fields count as it stands; the
    // bytes after it are the file content for every reader.
    const auto tipo = archive::Tarchivio(data[0] % 7);
    const QByteArray bytes = fuzzsupport::toBytes(data + 1, size - 1);

    // Standard field names.
    stessiByte(
        bytes,
        [](const QByteArray& b) {
            archive::NomiCampiStandard nomi;
            archive::parseNomiCampi(b, nomi);
            return nomi;
        },
        [](const archive::NomiCampiStandard& nomi) { return archive::formatNomiCampi(nomi); });
    // Shared options.
    stessiByte(
        bytes,
        [](const QByteArray& b) {
            archive::REC_DATILOC d;
            (void)archive::parseOpzioniCondivise(b, d);
            return d;
        },
        [](const archive::REC_DATILOC& d) { return archive::formatOpzioniCondivise(d); });
    using Storico = std::array<QString, archive::NumTestiStorico>;
    // Station options depend on the archive type, which the reading lambda captures.
    stessiByte(
        bytes,
        [tipo](const QByteArray& b) {
            std::pair<archive::REC_DATILOC, Storico> letto;
            (void)archive::parseOpzioniStazione(b, tipo, letto.first, letto.second);
            return letto;
        },
        [](const std::pair<archive::REC_DATILOC, Storico>& letto) {
            return archive::formatOpzioniStazione(letto.first, letto.second);
        });
    // The raw first byte, 0 to 255, goes to both the parser and the writer, so both passes use the
    // same count.
    const std::int32_t arita = std::int32_t(data[0]);
    stessiByte(
        bytes,
        [arita](const QByteArray& b) {
            // The value-initialised record gives fields the parser leaves alone the same zero
            // value in both passes.
            archive::TINF_CAMPI campi{};
            (void)archive::parseCampiAttivi(b, arita, campi);
            return campi;
        },
        [arita](const archive::TINF_CAMPI& campi) {
            return archive::formatCampiAttivi(arita, campi);
        });
    using Larghezze = std::array<std::int32_t, archive::NumLarghezzeColonne>;
    stessiByte(
        bytes,
        [](const QByteArray& b) {
            // Value initialisation keeps widths and scale the parser does not set at zero in both
            // passes.
            std::pair<Larghezze, double> letto{};
            (void)archive::parseLarghezzeColonne(b, letto.first, letto.second);
            return letto;
        },
        [](const std::pair<Larghezze, double>& letto) {
            return archive::formatLarghezzeColonne(letto.first, letto.second);
        });
    // Catalogue parameters; the reader's error flag is ignored here.
    stessiByte(
        bytes,
        [](const QByteArray& b) {
            bool errato = false;
            return archive::LeggiParametriCatalogo(b, errato);
        },
        [](const archive::ParametriCatalogo& p) { return archive::BytesParametriCatalogo(p); });
    return 0;
}
