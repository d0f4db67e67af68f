/*
 * Fills the keys of a letter model, written "{{" + three-digit code + "*" + name + "}}", with the
 * current record's values. Values come from the shared StatoLettere (field and various-data "|"
 * lists, the firm's heading and the progressive number), from the questions state, and from the
 * working date and the clock. SostituisciChiavi drives a fill: it rebuilds the search names, reads
 * the question keys and lets the caller ask them, then rewrites each line through the
 * RigheDocumento interface with values from ValoreChiave. ConcludiAperturaLettera then raises the
 * counter only after a letter that used it was printed.
 */
#include "mail/chiavi_lettere.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "mail/domande_lettere.h"
#include "platform/state_reset.h"

#include <QRegularExpression>
#include <QTime>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

/// Entry n (1-based) of a list written as "|" + entries each ended by "|".
QString voce(const QString& lista, int n)
{
    // Entry n is read as bar field n + 1, in step with the list's leading "|", and its blanks are
    // removed.
    return base::TogliSpazi(base::CampoBarraN(lista, n + 1));
}

int codiceChiave(const QString& riga, qsizetype inizio)
{
    bool ok = false;
    // The code is the three characters after "{{"; non-numeric text gives 0, which falls in no key
    // range, so it fills as empty text.
    const int c = riga.mid(inizio + 2, 3).toInt(&ok);
    return ok ? c : 0;
}

/// The name of the key that opens at inizio and closes at fine (exclusive): the text
/// after the "*" that follows the code.
QString nomeChiave(const QString& riga, qsizetype inizio, qsizetype fine)
{
    const qsizetype stella = riga.indexOf(u'*', inizio + 2);
    // A key with no "*" before its end has no name.
    if (stella < 0 || stella >= fine)
        return {};
    return riga.mid(stella + 1, fine - stella - 1);
}

}  // namespace

StatoLettere& statoLettere()
{
    static const platform::StateReset reset{[] { statoLettere() = {}; }};
    static StatoLettere s;
    return s;
}

void AggiornaNomiCampiRicerca()
{
    StatoLettere& s = statoLettere();
    // With blanks written as "_", a key name in TestoChiave form can match a field name that
    // contains blanks.
    s.NomiCampiRicerca = s.NomiCampiLettera;
    s.NomiCampiRicerca.replace(u' ', u'_');
}

QString ValoreChiave(int codice, bool nomi, const QString& nomeChiave,
                     const std::function<bool(int n, QString& domanda)>& chiedi)
{
    StatoLettere& s = statoLettere();
    QString nome = u"***"_s;
    QString valore;
    // Field keys: 201 is field 1. When filling, a key's name overrides the code's number if it is
    // found among the search names; in name mode the code always decides.
    if (codice >= 201 && codice <= 299) {
        int n = codice - 200;
        if (!nomi && !nomeChiave.isEmpty()) {
            const int trovato = base::IndiceInLista(nomeChiave, s.NomiCampiRicerca);
            // Only a positive index is used; otherwise the error is shown and n stays code − 200.
            if (trovato > 0)
                n = trovato;
            else
                base::MostraErrore(u"Campo \""_s + nomeChiave + u"\" non trovato"_s);
        }
        nome = voce(s.NomiCampiLettera, n);
        valore = base::SoloStampabili(voce(s.ValoriCampiLettera, n));
    } else if (codice >= 301 && codice <= 320) {
        const int n = codice - 300;
        StatoDomande& d = statoDomande();
        // Question keys 301–320 use slots 0–19; the stored question is edited in place through
        // this reference.
        QString& domanda = d.DomandeAggiuntive[std::size_t(n - 1)];
        if (nomi && chiedi) {
            // The question as stored is proposed, "_" and all; none proposes nothing.
            QString testo = domanda;
            if (chiedi(n, testo)) {
                // The accepted question is stored with blanks as "_", the same form TestoChiave
                // writes.
                testo.replace(u' ', u'_');
                domanda = testo;
            }
        }
        nome = domanda.isEmpty() ? u"Domanda "_s + QString::number(n) : domanda;
        valore = d.RisposteAggiuntive[std::size_t(n - 1)];
    } else if (codice == 401) {
        nome = u"Data Odierna"_s;
        valore = base::DataLavoroTesto();
    } else if (codice == 402) {
        nome = u"Numero Progressivo"_s;
        // Only filling, not naming, marks the progressive number as used; ConcludiAperturaLettera
        // needs this mark before it raises the counter.
        if (!nomi)
            s.ProgressivoUsatoOk = true;
        // A counter of 0 fills as empty text.
        valore = s.ProgressivoLettere != 0 ? QString::number(s.ProgressivoLettere) : QString();
    } else if (codice >= 403 && codice <= 410) {
        // Keys 403–410 are entries 1–8 of the various-data lists.
        nome = voce(s.NomiDatiVari, codice - 402);
        valore = voce(s.ValoriDatiVari, codice - 402);
    } else if (codice == 411) {
        nome = u"Ora Corrente"_s;
        valore = base::statoMessaggi().now().time().toString(u"HH:mm:ss"_s);
    } else if (codice == 412) {
        nome = u"Anno Corrente aaaa"_s;
        valore = QString::number(base::statoDate().AnnoLavoro).rightJustified(4, u'0');
    } else if (codice == 413) {
        nome = u"Anno Corrente aa"_s;
        valore = base::DueCifre(base::statoDate().AnnoLavoro % 100);
    } else if (codice >= 501 && codice <= 560) {
        // Keys 501–560 have an empty name and an empty value, so in either mode they fill as
        // nothing.
        nome.clear();
    } else if (codice >= 801 && codice <= 808) {
        nome = codice == 801 ? u"Studio Nome"_s : u"Studio riga "_s + QString::number(codice - 800);
        valore = s.IntestazioneAzienda[std::size_t(codice - 801)];
    }
    // A code outside every range gives "***" as its name and an empty value.
    return nomi ? nome : valore;
}

QString TestoChiave(int codice, const QString& nome)
{
    QString n = nome;
    n.replace(u' ', u'_');
    return u"{{"_s + QString::number(codice) + u'*' + n + u"}}"_s;
}

bool LeggiDomandeDaTesto(const RigheDocumento& doc)
{
    SvuotaDomande();
    StatoDomande& d = statoDomande();
    bool trovata = false;
    const int righe = doc.contaRighe();
    for (int i = 0; i < righe; ++i) {
        const QString riga = doc.riga(i);
        qsizetype da = 0;
        // Only question keys are looked for. Each hit moves on by 3 so the same key is not found
        // again, and a key with no "}}" takes its name up to the end of the line.
        while ((da = riga.indexOf(u"{{3"_s, da)) >= 0) {
            trovata = true;
            qsizetype fine = riga.indexOf(u"}}"_s, da);
            if (fine < 0)
                fine = riga.size();
            const int codice = codiceChiave(riga, da);
            if (codice >= 301 && codice <= 320)
                d.DomandeAggiuntive[std::size_t(codice - 301)] = nomeChiave(riga, da, fine);
            da += 3;
        }
    }
    return trovata;
}

void SostituisciChiaviRiga(RigheDocumento& doc, int i)
{
    // The search goes on after each value put in, so a value that holds "{{" is never
    // taken for a key.
    qsizetype da = 0;
    for (int k = 0; k < MaxChiaviRiga; ++k) {
        const QString riga = doc.riga(i);
        const qsizetype inizio = riga.indexOf(u"{{"_s, da);
        if (inizio < 0)
            return;
        // "}}" is searched from da, not from the key's start, so it can come before inizio.
        const qsizetype fine = riga.indexOf(u"}}"_s, da);
        const int codice = codiceChiave(riga, inizio);
        if (fine < 0) {
            // A key broken over two lines: its name ends, and it closes, on the next one.
            QString nome = nomeChiave(riga, inizio, riga.size());
            if (i + 1 < doc.contaRighe()) {
                const QString dopo = doc.riga(i + 1);
                const qsizetype chiude = dopo.indexOf(u"}}"_s);
                const qsizetype apre = dopo.indexOf(u"{{"_s);
                // The next line's "}}" is used only when it comes before any new opening there;
                // otherwise the next line is left as it is.
                if (chiude >= 0 && (apre < 0 || chiude < apre)) {
                    // The next line's start is added to the name only when this key has a "*". The
                    // text up to and including "}}" is cut from that line either way.
                    if (riga.indexOf(u'*', inizio + 2) >= 0)
                        nome += dopo.left(chiude);
                    doc.sostituisci(i + 1, 0, int(chiude + 2), QString());
                }
            }
            const QString valore = ValoreChiave(codice, false, nome.trimmed());
            // Everything from the key to the end of the line is replaced, and no further keys on
            // this line are looked for.
            doc.sostituisci(i, int(inizio), int(riga.size() - inizio), valore);
            return;
        }
        // A "}}" before the key's opening leaves the rest of the line unfilled.
        if (fine < inizio)
            return;
        const QString valore =
            ValoreChiave(codice, false, nomeChiave(riga, inizio, fine).trimmed());
        doc.sostituisci(i, int(inizio), int(fine + 2 - inizio), valore);
        // For example, a key at 4 filled with a 5-character value makes the search restart at 9.
        da = inizio + valore.size();
    }
}

bool SostituisciChiavi(RigheDocumento& doc, const std::function<bool()>& domande)
{
    AggiornaNomiCampiRicerca();
    // When question keys exist, no callback or a callback that returns false stops the fill before
    // any line is changed; with no question keys nothing is asked.
    if (LeggiDomandeDaTesto(doc) && (!domande || !domande()))
        return false;
    for (int i = 0; i < doc.contaRighe(); ++i)
        SostituisciChiaviRiga(doc, i);
    statoLettere().ModificaModelloOk = false;
    return true;
}

bool EstensioneModello(const QString& nomeOEstensione)
{
    static const QRegularExpression modello(u"^m[l123][ca]$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    // Only the file-name part: a dot in a folder name is no extension.
    QString nome = nomeOEstensione;
    // Both separators are checked; if neither is present, the index is −1 and the whole text is
    // kept.
    const qsizetype barra = std::max(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\'));
    nome = nome.mid(barra + 1);
    const qsizetype punto = nome.lastIndexOf(u'.');
    // A text with no dot is taken as the extension itself, so "M2A" matches as well as
    // "lettera.m2a".
    const QString estensione = punto >= 0 ? nome.mid(punto + 1) : nome;
    return modello.match(estensione).hasMatch();
}

bool ConcludiAperturaLettera()
{
    StatoLettere& s = statoLettere();
    // The counter rises only when this opening both printed and used the progressive key.
    if (!s.StampatoOk || !s.ProgressivoUsatoOk)
        return false;
    ++s.ProgressivoLettere;
    return true;
}

QString FiltriLettere(bool soloDocumenti)
{
    if (soloDocumenti)
        return u"Documenti (*.rtf)"_s;
    const QString e = statoLettere().EstensioneModelli;
    // With the default "mlc", the result is "Lettere (*.rtf);;Modelli Lettere (*.mlc)".
    return u"Lettere (*.rtf);;Modelli Lettere (*."_s + e + u')';
}

QString FiltriModelli(bool soloDocumenti)
{
    if (soloDocumenti)
        return u"Documenti (*.rtf)"_s;
    const QString e = statoLettere().EstensioneModelli;
    // The same filters with the models first, so the dialog starts on models.
    return u"Modelli Lettere (*."_s + e + u");;Lettere (*.rtf)"_s;
}

}  // namespace mail
