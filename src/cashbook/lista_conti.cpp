/*
 * Reads and writes the account list "Conti.Dat", which alternates a code line and a description
 * line per account. An account's number is its pair's position in the file. LeggiGrigliaConti
 * turns the pairs into editor rows with the number, description, kind letter and an "N" for hidden
 * accounts. SalvaGrigliaConti rebuilds each code from the kind letter, S or N and the row number.
 * MovimentiRegistratiConto finds the account's month and single-sheet files by name and counts
 * their movements through a counting sink passed to scanMonthFile.
 */
#include "cashbook/lista_conti.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

/// The pairs of "Conti.Dat" (code line, description); empty when it cannot be read, and
/// then esito says why when the file is there.
std::vector<std::pair<QString, QString>> coppieConti(platform::Result* esito = nullptr)
{
    std::vector<std::pair<QString, QString>> coppie;
    QStringList righe;
    const QString percorso = platform::findExistingPath(NomeFileConti());
    if (const platform::Result r = platform::readTextLines(percorso, righe); !r.ok) {
        // A missing file leaves esito as it was, so only a file that exists but cannot be read is
        // reported.
        if (esito && QFileInfo::exists(percorso))
            *esito = platform::Result::failure(r.message, percorso);
        return coppie;
    }
    // With an odd line count, the last code line gets an empty description.
    for (qsizetype i = 0; i < righe.size(); i += 2)
        coppie.emplace_back(righe[i], i + 1 < righe.size() ? righe[i + 1] : QString());
    return coppie;
}

class ContaMovimenti final : public MovementSink {
public:
    // The scan's result is dropped, so a file that fails to scan counts only the movements the
    // sink received.
    void movement(const RawMovement&) override { ++conteggio; }
    int conteggio = 0;
};

int contaMovimenti(const QString& percorso)
{
    ContaMovimenti conta;
    (void)scanMonthFile(percorso, conta);
    return conta.conteggio;
}

}  // namespace

std::vector<RigaConti> GrigliaContiVuota()
{
    std::vector<RigaConti> g(MaxConti + 1);
    g[0] = {u"N."_s, u"Descrizione"_s, u"Cod."_s, u"S/N."_s};
    return g;
}

void CaricaGrigliaConti(std::vector<RigaConti>& griglia)
{
    (void)LeggiGrigliaConti(griglia);
}

platform::Result LeggiGrigliaConti(std::vector<RigaConti>& griglia)
{
    // The grid is reset first, so rows past the file's last pair stay empty. n follows the pair's
    // position, so the third pair becomes row 3, numbered "03", even when earlier pairs have no
    // description.
    griglia = GrigliaContiVuota();
    platform::Result esito;
    int n = 0;
    for (const auto& [codice, descrizione] : coppieConti(&esito)) {
        if (n >= MaxConti)
            break;
        ++n;
        // The "S/N." cell stays empty for a visible account and holds "N" for a hidden one.
        griglia[n] = {base::DueCifre(n), descrizione, QString(TipoContoDaCodice(codice)),
                      ContoVisibile(codice) ? QString() : u"N"_s};
    }
    return esito;
}

platform::Result SalvaGrigliaConti(const std::vector<RigaConti>& griglia)
{
    int ultima = 1;
    // The scan runs from row min(99, size - 1) down to the last row with a non-blank description.
    // If rows 1 to 5 are described and row 3 is cleared, rows 1 to 5 are written, and row 3
    // becomes a code with an empty description.
    for (int r = std::min<int>(MaxConti, static_cast<int>(griglia.size()) - 1); r >= 1; --r)
        if (!base::StringaVuota(griglia[r][1])) {
            ultima = r;
            break;
        }
    QStringList righe;
    for (int r = 1; r <= ultima; ++r) {
        const RigaConti vuota;
        // A grid holding only the headings row still writes row 1, from an empty row.
        const RigaConti& riga = r < static_cast<int>(griglia.size()) ? griglia[r] : vuota;
        const QString sn = riga[3];
        // Empty, blank, "S" and "s" mean visible. Any other first character, "x" as well as "N",
        // hides the account.
        const bool visibile =
            sn.isEmpty() || sn.at(0) == u' ' || sn.at(0) == u'S' || sn.at(0) == u's';
        // For example, a bank account in row 7 that is visible gets the kind letter, then 'S',
        // then "7" brought to width 3 by ZeriASinistra.
        const QString codice = QString(TipoContoDaCodice(riga[2])) + (visibile ? u'S' : u'N') +
                               base::ZeriASinistra(QString::number(r), 3);
        righe << codice << base::TogliSpazi(riga[1]);
    }
    const platform::Result esito =
        platform::writeTextLines(platform::findExistingPath(NomeFileConti()), righe);
    if (!esito.ok)
        base::MostraErrore(u"Nel salvataggio dei conti"_s);
    else
        AggiornaContoAttivoDaLista();  // a rename of the active account
    return esito;
}

QChar LetteraTipoConto(int tipo, bool schedaUnica)
{
    // Any tipo other than 1 or 2 gives a cash letter.
    switch (tipo) {
        case 1:
            return schedaUnica ? u'N' : u'B';
        case 2:
            return schedaUnica ? u'R' : u'P';
        default:
            return schedaUnica ? u'S' : u'C';
    }
}

int TipoDaLettera(const QString& cella)
{
    const QChar t = TipoContoDaCodice(cella);
    if (t == u'B' || t == u'N')
        return 1;
    if (t == u'P' || t == u'R')
        return 2;
    return 0;
}

QStringList VociContiCombo(bool conNumeri)
{
    QStringList voci;
    int n = 0;
    for (const auto& [codice, descrizione] : coppieConti()) {
        // n counts skipped pairs too, so a shown number always matches the account's row in the
        // file.
        ++n;
        if (base::StringaVuota(descrizione) || !ContoVisibile(codice))
            continue;
        voci.push_back(conNumeri ? base::DueCifre(n) + u"  "_s + descrizione : descrizione);
    }
    // The sort is stable and ignores case. With numbers, the "01  " prefix decides the order.
    std::stable_sort(voci.begin(), voci.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return voci;
}

QString NumeroVoceConto(const QString& voce)
{
    // "01  Cassa" gives "01". This depends on the two-digit numbers that VociContiCombo writes.
    return base::TogliSpazi(voce.left(3));
}

MovimentiConto MovimentiRegistratiConto(const QString& numero)
{
    MovimentiConto m;
    const QString cartella = base::cartelle().CartellaPrimaNota;
    // With no account number or no folder, no file is listed and the result is empty.
    if (numero.isEmpty() || cartella.isEmpty())
        return m;
    const QString n = QRegularExpression::escape(numero);
    // Month files are named "M", the month, "000", the account number, "." and a two-digit year.
    // The number is escaped so it is matched literally.
    const QRegularExpression mese(u"^M(\\d\\d)000"_s + n + u"\\.(\\d\\d)$"_s,
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression unica(u"^Msc000"_s + n + u"\\.Unc$"_s,
                                   QRegularExpression::CaseInsensitiveOption);
    // Kept as the settings hold it (".Archivi/"): relative to the data folder.
    const QDir dir(platform::findExistingPath(base::EspandiCartellaDati(cartella)));
    // std::map orders its keys by year and then month, so the sheets come out in date order.
    std::map<std::pair<int, int>, int> mesi;  // (year, month) -> movements
    for (const QString& nome : dir.entryList(QDir::Files)) {
        const QString percorso = dir.filePath(nome);
        if (unica.match(nome).hasMatch()) {
            const int k = contaMovimenti(percorso);
            // A file holding no movements adds no entry.
            if (k > 0) {
                m.movimenti += k;
                // The single sheet is prepended, so it stays ahead of every month.
                m.schede.prepend(u"scheda unica ("_s + QString::number(k) + u')');
            }
            continue;
        }
        const QRegularExpressionMatch x = mese.match(nome);
        if (!x.hasMatch())
            continue;
        const int k = contaMovimenti(percorso);
        if (k > 0)
            mesi[{base::AnnoQuattroCifre(x.captured(2).toInt()), x.captured(1).toInt()}] += k;
    }
    for (const auto& [chiave, k] : mesi) {
        m.movimenti += k;
        m.schede.append(base::DueCifre(chiave.second) + u'/' + QString::number(chiave.first) +
                        u" ("_s + QString::number(k) + u')');
    }
    return m;
}

QString DomandaCancellazioneConto(const QString& numero, const QString& descrizione,
                                  const MovimentiConto& m)
{
    constexpr qsizetype mostrate = 12;
    // At most 12 sheets are named: with 15 sheets, the first 12 are followed by "...". The total
    // movement count still covers every sheet.
    QStringList schede = m.schede.mid(0, mostrate);
    if (m.schede.size() > mostrate)
        schede.append(u"..."_s);
    return u"Il conto "_s + numero + u" \""_s + base::TogliSpazi(descrizione) + u"\" ha "_s +
           QString::number(m.movimenti) +
           (m.movimenti == 1 ? u" movimento registrato: "_s : u" movimenti registrati: "_s) +
           schede.join(u", "_s) +
           u".\nTolto dall'elenco, il conto e i suoi saldi non compaiono più; i file dei "
           u"movimenti restano.\nConfermi la cancellazione del conto?"_s;
}

}  // namespace cashbook
