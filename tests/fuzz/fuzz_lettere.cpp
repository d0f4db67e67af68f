// Fuzz target: a letter model as the letters list reads it, its questions and the filling of
// its keys.

#include "fuzz_support.h"
#include "mail/chiavi_lettere.h"
#include "mail/domande_lettere.h"
#include "mail/modelli_lettere.h"
#include "platform/rtf.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    // If the input lacks the RTF header or the RTF reader reports failure, the same bytes are
    // turned into a plain-text document instead, so every input yields paragraphs to work on.
    platform::RtfDocument doc;
    if (!bytes.startsWith("{\\rtf") || !platform::readRtf(bytes, doc).ok)
        doc = platform::rtfFromPlainText(bytes);
    // Each paragraph becomes one line by joining the text of its runs, with their formatting
    // dropped.
    QStringList righe;
    for (const platform::RtfParagraph& p : doc.paragraphs) {
        QString riga;
        for (const platform::RtfRun& r : p.runs)
            riga += r.text;
        righe.append(riga);
    }

    // The shared field names and values hold "{{...}}" fragments, a stray "}}" and an unclosed
    // "{{", so key substitution meets keys inside substituted values and unbalanced braces.
    mail::StatoLettere& s = mail::statoLettere();
    s.NomiCampiLettera = QStringLiteral("|Codice|Ragione Sociale|{{201*x}}|");
    s.ValoriCampiLettera = QStringLiteral("|1|Rossi {{202*y}}|}}|");
    s.NomiDatiVari = QStringLiteral("|Data|Firma 1|");
    s.ValoriDatiVari = QStringLiteral("|01/01/2024|{{|");
    mail::RigheTesto testo(righe);
    (void)mail::SostituisciChiavi(testo, [] { return true; });
    // Substitution may change what lines say but must keep one line per paragraph read.
    if (testo.contaRighe() != righe.size())
        std::abort();
    // Questions are numbered from 1 up to NumeroDomande inclusive.
    for (int n = 1; n <= mail::NumeroDomande; ++n)
        (void)mail::TabellaDomanda(mail::DomandaVisibile(n));

    // The binder listing finds the model by its own name, whatever its case.
    const QString nome = QStringLiteral("Modello.M2C");
    (void)fuzzsupport::writeFile(nome, bytes);
    // The input's first 8 bytes, read as Latin-1, are passed as the third argument, so whatever
    // the input holds there, each model listed must still be the one file just written.
    const auto modelli = mail::ElencoModelli(fuzzsupport::folder(), QStringLiteral("m2c"),
                                             QString::fromLatin1(bytes.left(8)));
    for (const mail::ModelloLettera& m : modelli)
        if (!m.percorso.endsWith(nome))
            std::abort();
    return 0;
}
