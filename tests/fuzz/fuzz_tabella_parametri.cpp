// Fuzz target: a line table over a struct with every kind of line, blocks, a saved grid and
// a group whose length the file itself gives.

#include "base/tabella_parametri.h"
#include "fuzz_support.h"

#include <array>
#include <cstdlib>
#include <vector>

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;

namespace {

// One element of the group whose length the file gives.
struct Voce {
    QString nome;
    int numero = 0;
    bool attivo = false;
};

// One member for each kind of line in kDati, plus a block, a grid and the group storage.
struct Dati {
    QString testo;
    int intero = 0;
    double reale = 0;
    bool vero = false;
    bool falso = true;
    bool uno = false;
    bool unoNeg = true;
    double semplice = 0;
    QString spunte;
    QString carattere;
    QString cinque;
    double esponente = 0;
    quint32 colore = 0;
    QStringList blocco;
    std::vector<QStringList> griglia;
    int voci = 0;
    // Thirty slots: limita keeps the count read from the file within this size.
    std::array<Voce, 30> elenco;
};

const base::RigaParametri kVoce[] = {
    riga(Testo, membro<&Voce::nome>()),
    riga(Cifre, membro<&Voce::numero>()),
    riga(Bool, membro<&Voce::attivo>()),
};

// Runs after the count line is read and clamps it to 0..30. For example, 45 becomes 30 and -3
// becomes 0, so the group's element lambda never indexes past elenco.
void limita(void* o)
{
    int& n = base::oggetto<Dati>(o).voci;
    n = qBound(0, n, 30);
}

// The count line comes just before the group, and its length lambda reads that count. The group
// must stay after the line that sets voci.
const base::RigaParametri kDati[] = {
    testo(membro<&Dati::testo>()),
    riga(Intero, membro<&Dati::intero>()),
    riga(Reale, membro<&Dati::reale>()),
    riga(Bool, membro<&Dati::vero>()),
    riga(BoolNeg, membro<&Dati::falso>()),
    riga(Uno, membro<&Dati::uno>()),
    riga(UnoNeg, membro<&Dati::unoNeg>()),
    riga(RealeSemplice, membro<&Dati::semplice>()),
    riga(SpunteSN, membro<&Dati::spunte>()),
    riga(Carattere, membro<&Dati::carattere>()),
    riga(Testo5, membro<&Dati::cinque>()),
    riga(RealeEsponente, membro<&Dati::esponente>()),
    riga(Intero, membro<&Dati::colore>()),
    ritirata(Testo, 2),
    fineDati(3),
    blocco(membro<&Dati::blocco>()),
    griglia(membro<&Dati::griglia>(), 3, 2),
    [] {
        // Built in a lambda so the after-read hook can be attached to an ordinary row.
        base::RigaParametri r = riga(Intero, membro<&Dati::voci>());
        r.dopoDi = limita;
        return r;
    }(),
    gruppo(
        kVoce, [](const void* o) { return base::oggetto<Dati>(o).voci; },
        [](void* o, int i) -> void* { return &base::oggetto<Dati>(o).elenco[std::size_t(i)]; }),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // Written once, the file reads back to the values that wrote it.
    Dati letti;
    (void)base::LeggiBytes(kDati, bytes, letti);
    // The table written from whatever was read becomes the reference bytes.
    const QByteArray scritti = base::BytesTabella(kDati, letti);
    Dati riletti;
    // A true result is treated as a read error. The written bytes must read back cleanly and write
    // out to the same bytes.
    const bool errore = base::LeggiBytes(kDati, scritti, riletti);
    if (errore || base::BytesTabella(kDati, riletti) != scritti)
        std::abort();
    return 0;
}
