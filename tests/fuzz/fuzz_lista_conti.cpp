// Fuzz target: the account list "Conti.Dat", its lookups and its writer.

#include "cashbook/conto_attivo.h"
#include "cashbook/lista_conti.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    // Only the file name of the account list's path is kept, so the input is written under that
    // name by writeFile.
    const QString path = cashbook::NomeFileConti();
    fuzzsupport::writeFile(QFileInfo(path).fileName(), bytes);
    std::vector<cashbook::RigaConti> griglia;
    // The grid is loaded from the bytes just written, then saved and loaded again below.
    cashbook::CaricaGrigliaConti(griglia);
    (void)cashbook::VociContiCombo(true);
    (void)cashbook::VociContiCombo(false);
    // Account indices 0 through 3 are asked for code, type and description.
    for (int n = 0; n <= 3; ++n) {
        (void)cashbook::CodiceContoN(n);
        (void)cashbook::TipoContoN(n);
        (void)cashbook::DescrizioneContoN(n);
    }
    // The first 30 input bytes, decoded as CP1252, serve as free text for the lookups by
    // description and code and for activating an account.
    const QString testo = platform::decodeCp1252(bytes.left(30));
    (void)cashbook::DescrizioneConto(testo);
    (void)cashbook::CodiceContoDaDescrizione(testo);
    cashbook::AttivaContoDaVoce(testo);

    (void)cashbook::SalvaGrigliaConti(griglia);
    // A fresh vector receives what the writer produced, so the writer's output goes through the
    // reader.
    std::vector<cashbook::RigaConti> ancora;
    cashbook::CaricaGrigliaConti(ancora);
    return 0;
}
