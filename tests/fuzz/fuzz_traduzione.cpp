// Fuzz target: the language file and the phrase dictionary. The input's first line is
// "Lingua.dat", the rest "Dizionario_KVZ.dat"; a key of the dictionary translates to its
// own translation, and a phrase collected into the file reads back as a key.

#include "base/traduzione.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

bool lettera(QChar c)
{
    return base::SoloLettereMaiuscole(c).size() == 1 || u"àèéìòù"_s.contains(c);
}

void controllaDizionario()
{
    const base::StatoTraduzione& st = base::statoTraduzione();
    if (st.LinguaInterfaccia < 1 || st.DizionarioDaCaricare ||
        st.FrasiDizionario.size() != st.TraduzioniDizionario.size() ||
        st.FrasiDizionario.size() != st.NumFrasiDizionario ||
        st.NumFrasiDizionario > base::MaxFrasiDizionario)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const qsizetype fine = bytes.indexOf('\n');
    fuzzsupport::writeFile(u"Lingua.dat"_s, fine < 0 ? bytes : bytes.left(fine + 1));
    fuzzsupport::writeFile(u"Dizionario_KVZ.dat"_s, fine < 0 ? QByteArray() : bytes.mid(fine + 1));

    base::StatoTraduzione& st = base::statoTraduzione();
    base::LeggiLingua();
    if (st.LinguaInterfaccia < 1)
        std::abort();
    base::CaricaDizionario();
    controllaDizionario();

    // A key that is a whole phrase core finds the first equal key's translation.
    st.attivaPerTest = true;
    for (qsizetype i = 0; i < std::min<qsizetype>(st.FrasiDizionario.size(), 20); ++i) {
        const QString chiave = st.FrasiDizionario[i];
        if (chiave.size() < 2 || chiave.size() > 1000 || chiave.contains(u'&') ||
            !lettera(chiave.front()) || !lettera(chiave.back()))
            continue;
        const QString traduzione = st.TraduzioniDizionario[st.FrasiDizionario.indexOf(chiave)];
        const QString attesa = traduzione.isEmpty() ? chiave : traduzione;
        if (base::TraduciFrase(u"  "_s + chiave + u":"_s) != u"  "_s + attesa + u":"_s)
            std::abort();
    }
    (void)base::TraduciCornice(QString::fromLatin1(bytes.left(40)));

    // A phrase collected into the file is there when the file is read again.
    st.RaccoltaFrasiOk = true;
    const QString nuova = u"Frase raccolta dal fuzz"_s;
    (void)base::TraduciFrase(nuova);
    controllaDizionario();
    if (st.FrasiDizionario.contains(nuova)) {
        base::CaricaDizionario();
        controllaDizionario();
        if (!st.FrasiDizionario.contains(nuova))
            std::abort();
    }
    return 0;
}
