/*
 * Keeps the users table in one process-wide StatoUtenti and moves it to and from the users file.
 * Each line is stored as CP1252 bytes passed through a byte-wise XOR transform. The file holds six
 * lines per user, followed by the administrator's password and four flag lines. LeggiPkey resets
 * the state, reads and checks the file, and falls back to the last good copy when the file cannot
 * be read or fails the check. ScriviPkey hashes every clear-text password, writes the file and
 * refreshes the copy. Stored passwords are PBKDF2-SHA256 strings or clear text, and both kinds are
 * compared without early exit.
 */
#include "shell/utenti.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// These are the flag lines as written; any other text reads as false in caricaContenutoPkey.
const QString siBool = u"Si Bool"_s;
const QString noBool = u"No Bool"_s;
const QString prefissoHash = u"pbkdf2$"_s;

constexpr int lunghezzaSale = 16;
constexpr int lunghezzaHash = 32;
// Rounds a stored hash may ask for: never more than this program writes, so a forged line
// cannot stall the login; the floor is what the tests use.
constexpr int iterazioniMinime = 1000;
constexpr int iterazioniMassime = IterazioniHashProgramma;

template <typename Unit>
void trasforma(Unit* dati, qsizetype n)
{
    // The key index cycles through 1..13, so the 14th unit uses the first key entry again.
    int k = 1;
    for (qsizetype i = 0; i < n; ++i) {
        if (k > 13)
            k = 1;
        // Going through the unsigned type keeps char bytes above 127 from sign-extending before
        // the XOR.
        const unsigned codice = static_cast<std::make_unsigned_t<Unit>>(dati[i]);
        const unsigned risultato = codice ^ static_cast<unsigned>(ChiavePkey[k - 1]);
        // A result below 32 would be a control code, so that unit is left as it was. Applying the
        // transform twice therefore restores every unit whose original code is at least 32.
        if (risultato >= 32)
            dati[i] = static_cast<Unit>(risultato);
        ++k;
    }
}

QByteArray rigaFile(const QString& testo)
{
    return trasformaRigaPkeyByte(platform::encodeCp1252(testo));
}

QString testoRiga(const QByteArray& riga)
{
    return platform::decodeCp1252(trasformaRigaPkeyByte(riga));
}

QString testoBool(bool flag)
{
    return flag ? siBool : noBool;
}

// Lines of the file as bytes: CR LF, LF or a lone CR end a line (the transform never
// produces a code below 32, so these are always real line ends).
QList<QByteArray> righeByte(const QByteArray& contenuto)
{
    // For example, "a\r\nb\rc\n" gives a, b and c. A final line without an end is kept, and two
    // line ends in a row give an empty entry.
    QList<QByteArray> righe;
    const qsizetype n = contenuto.size();
    qsizetype inizio = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = contenuto[i];
        if (c == '\r' || c == '\n') {
            righe.append(contenuto.mid(inizio, i - inizio));
            if (c == '\r' && i + 1 < n && contenuto[i + 1] == '\n')
                ++i;
            inizio = ++i;
        } else {
            ++i;
        }
    }
    if (inizio < n)
        righe.append(contenuto.mid(inizio));
    return righe;
}

QByteArray pbkdf2(const QByteArray& testo, const QByteArray& sale, int iterazioni)
{
    QByteArray out(lunghezzaHash, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(testo.constData(), static_cast<int>(testo.size()),
                                     reinterpret_cast<const unsigned char*>(sale.constData()),
                                     static_cast<int>(sale.size()), iterazioni, EVP_sha256(),
                                     lunghezzaHash, reinterpret_cast<unsigned char*>(out.data()));
    // A failure throws, so callers never receive the uninitialized buffer.
    if (ok != 1)
        throw std::runtime_error("PBKDF2 non disponibile");
    return out;
}

bool stessiByte(const QByteArray& a, const QByteArray& b)
{
    // Differing sizes return at once. Equal sizes go through CRYPTO_memcmp, whose running time
    // does not depend on where the bytes differ.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

// Compares digests, so neither the length nor the first differing byte of a clear-text
// password shows in the time taken.
bool stessoTesto(const QByteArray& a, const QByteArray& b)
{
    return stessiByte(QCryptographicHash::hash(a, QCryptographicHash::Sha256),
                      QCryptographicHash::hash(b, QCryptographicHash::Sha256));
}

bool rigaBoolValida(const QByteArray& riga)
{
    const QString testo = testoRiga(riga);
    return testo.isEmpty() || testo == siBool || testo == noBool;
}

struct HashLetto {
    int iterazioni = 0;
    QByteArray sale;
    QByteArray hash;
};

bool leggiHash(const QString& memorizzata, HashLetto& h)
{
    // The expected form is pbkdf2$iterations$salt$hash, with salt and hash in base64. Base64 never
    // contains '$', so exactly four parts are required.
    const QStringList parti = memorizzata.split(u'$');
    if (parti.size() != 4 || parti[0] != u"pbkdf2"_s)
        return false;
    bool ok = false;
    h.iterazioni = parti[1].toInt(&ok);
    // An iteration count outside the range this program writes rejects the whole line.
    if (!ok || h.iterazioni < iterazioniMinime || h.iterazioni > iterazioniMassime)
        return false;
    const auto sale = QByteArray::fromBase64Encoding(parti[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parti[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // Any base64 error, an empty salt or a digest that is not exactly 32 bytes rejects the line,
    // so nothing typed can match it.
    if (!sale || !hash || sale.decoded.isEmpty() || hash.decoded.size() != lunghezzaHash)
        return false;
    h.sale = sale.decoded;
    h.hash = hash.decoded;
    return true;
}

QString memorizzabile(const QString& password)
{
    // An empty password stays empty and an existing hash is kept, so converting twice never hashes
    // a hash.
    if (password.isEmpty() || isPasswordHash(password))
        return password;
    return hashPassword(password);
}

// Keeps the last good copy equal to the file; a failure costs only the copy.
void aggiornaCopia(const QByteArray& contenuto)
{
    const QString copia = platform::findExistingPath(percorsoCopiaPkey());
    QFile f(copia);
    // An identical copy is left alone, so reading an unchanged file writes nothing.
    if (f.open(QIODevice::ReadOnly) && f.size() == contenuto.size() && f.readAll() == contenuto)
        return;
    f.close();
    // A write failure is only logged; the caller's read or save still succeeds.
    const platform::Result scritto = platform::writeWholeFile(copia, contenuto);
    if (!scritto.ok)
        base::ScriviDebugMess(u"Copia file utenti non salvata: "_s + copia + u' ' +
                              scritto.message);
}

// A damaged users file never opens the program as a new installation: the tables come from
// the last good copy when there is one, and only its administrator may log in.
void caricaDaCopia(const QString& percorso)
{
    StatoUtenti& s = statoUtenti();
    s.fileDanneggiato = true;
    QFile f(platform::findExistingPath(percorsoCopiaPkey()));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray copia = f.readAll();
        if (f.error() == QFileDevice::NoError && contenutoPkeyIntegro(copia)) {
            // The damaged file's line count is kept in place of the copy's.
            const int righe = s.righeLette;
            caricaContenutoPkey(copia);
            s.righeLette = righe;
            s.daCopiaIntegra = true;
        }
    }
    // passwordAmministratoreMemorizzata returns the copy's password only when daCopiaIntegra is
    // set. An empty result therefore means no usable copy was loaded.
    if (!passwordAmministratoreMemorizzata().isEmpty())
        base::MostraErrore(u"Il file utenti \""_s + percorso +
                           u"\" è danneggiato: accesso consentito al solo Amministratore, con la "
                           u"password dell'ultima copia integra. Confermando i controlli accessi "
                           u"il file viene riscritto."_s);
    else
        base::MostraErrore(u"Il file utenti \""_s + percorso +
                           u"\" è danneggiato e non c'è una copia integra con la password "
                           u"dell'Amministratore: accesso bloccato. Ripristinare il file da una "
                           u"copia di sicurezza."_s);
}

}  // namespace

StatoUtenti& statoUtenti()
{
    // The callback given to platform::StateReset assigns a default-built StatoUtenti to this same
    // object.
    static const platform::StateReset reset{[] { statoUtenti() = {}; }};
    static StatoUtenti stato;
    return stato;
}

QString PercorsoPkey()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"ArdoPkey.dat"_s);
}

QString percorsoCopiaPkey()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"ArdoPkey.bak"_s);
}

QString TrasformaRigaPkey(const QString& riga)
{
    QString out = riga;
    // Here the transform runs on UTF-16 units, unlike trasformaRigaPkeyByte, which the file lines
    // go through.
    trasforma(reinterpret_cast<char16_t*>(out.data()), out.size());
    return out;
}

QByteArray trasformaRigaPkeyByte(const QByteArray& riga)
{
    QByteArray out = riga;
    trasforma(out.data(), out.size());
    return out;
}

QString CompletaAccessi(const QString& accessi)
{
    // Each pair is {target, source}, both 1-based: a blank target takes the character at its
    // source. Padding with 78 spaces makes every position exist even for an empty string. For
    // example, "X" makes positions 23 and 26 become 'X'.
    static constexpr int copie[][2] = {{23, 1}, {22, 17}, {19, 4},  {20, 9},
                                       {21, 9}, {24, 9},  {25, 18}, {26, 1}};
    QString s = accessi + base::Spazi(78);
    for (const auto& c : copie) {
        if (s[c[0] - 1] == u' ')
            s[c[0] - 1] = s[c[1] - 1];
    }
    return base::TogliSpazi(s);
}

void convertiPasswordInChiaro()
{
    StatoUtenti& s = statoUtenti();
    // Index 0 of the per-user arrays is never used; users run from 1 to MaxUtentiPkey.
    for (int n = 1; n <= MaxUtentiPkey; ++n)
        s.PasswordUtenti[n] = memorizzabile(s.PasswordUtenti[n]);
    s.PasswordAmministratore = memorizzabile(s.PasswordAmministratore);
}

QByteArray contenutoPkey()
{
    // Every non-empty password that is not already a hash is replaced by its hash in the live
    // state before anything is written.
    convertiPasswordInChiaro();
    const StatoUtenti& s = statoUtenti();
    QByteArray out;
    auto scrivi = [&out](const QString& testo) {
        out += rigaFile(testo);
        out += "\r\n";
    };
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        scrivi(base::TestoPulito(s.AccessiUtente[n]));
        scrivi(base::TestoPulito(s.NoteUtenti[n]));
        scrivi(base::TestoPulito(s.NomiUtenti[n]));
        scrivi(base::TestoPulito(s.PasswordUtenti[n]));
        scrivi(base::TestoPulito(s.AccessiParziali[n]));
        scrivi(testoBool(s.UtenteAttivo[n]));
    }
    scrivi(s.PasswordAmministratore);
    scrivi(testoBool(s.ControlloAccessiOk));
    scrivi(testoBool(s.DocClientiBloccatiOk));
    scrivi(testoBool(s.NoPasswordCambioAziendaOk));
    scrivi(testoBool(s.EscludiPcOk));
    return out;
}

void caricaContenutoPkey(const QByteArray& contenuto)
{
    StatoUtenti& s = statoUtenti();
    const QList<QByteArray> righe = righeByte(contenuto);
    qsizetype prossima = 0;
    // Missing lines read as empty strings, so a short file yields empty fields and false flags
    // rather than an error. contenutoPkeyIntegro is what rejects such a file.
    auto leggi = [&]() -> QString {
        if (prossima >= righe.size())
            return {};
        return testoRiga(righe[prossima++]);
    };
    auto leggiBool = [&]() { return leggi() == siBool; };
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        s.AccessiUtente[n] = CompletaAccessi(leggi());
        s.NoteUtenti[n] = leggi();
        s.NomiUtenti[n] = leggi();
        s.PasswordUtenti[n] = leggi();
        s.AccessiParziali[n] = leggi();
        s.UtenteAttivo[n] = leggiBool();
    }
    s.PasswordAmministratore = leggi();
    s.ControlloAccessiOk = leggiBool();
    s.DocClientiBloccatiOk = leggiBool();
    s.NoPasswordCambioAziendaOk = leggiBool();
    s.EscludiPcOk = leggiBool();
    // Capped at RigheFilePkey, so extra trailing lines are not counted.
    s.righeLette = static_cast<int>(std::min<qsizetype>(righe.size(), RigheFilePkey));
}

bool contenutoPkeyIntegro(const QByteArray& contenuto)
{
    const QList<QByteArray> righe = righeByte(contenuto);
    if (righe.size() < RigheFilePkey)
        return false;
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        if (!rigaBoolValida(righe[6 * n - 1]))
            return false;
    }
    for (int r = 602; r <= RigheFilePkey; ++r) {
        if (!rigaBoolValida(righe[r - 1]))
            return false;
    }
    return true;
}

void LeggiPkey()
{
    StatoUtenti& s = statoUtenti();
    // iterazioniHash survives the reset, while every other field goes back to its default.
    const int iterazioni = s.iterazioniHash;
    s = {};
    s.iterazioniHash = iterazioni;

    const QString percorso = platform::findExistingPath(PercorsoPkey());
    // Before the folders are set the name has no folder: nothing beside the program counts.
    if (QFileInfo(percorso).isRelative())
        return;
    // Only a missing file is a new installation.
    if (!QFileInfo::exists(percorso))
        return;
    QFile f(percorso);
    if (base::openWithIoCode(f, QIODevice::ReadOnly) != 0) {
        caricaDaCopia(percorso);
        return;
    }
    const QByteArray contenuto = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        (void)base::ControllaIOLettura(PercorsoPkey(), 31);
        caricaDaCopia(percorso);
        return;
    }
    // The tables are loaded before the check. If the copy is also unusable, the damaged file's
    // values stay loaded with fileDanneggiato set.
    caricaContenutoPkey(contenuto);
    if (!contenutoPkeyIntegro(contenuto)) {
        caricaDaCopia(percorso);
        return;
    }
    // Only a file that passes the check refreshes the copy.
    aggiornaCopia(contenuto);
}

bool ScriviPkey()
{
    const QString percorso = platform::findExistingPath(PercorsoPkey());
    const QByteArray contenuto = contenutoPkey();
    // Before the folders are set the name has no folder: never write beside the program.
    const bool ok =
        !QFileInfo(percorso).isRelative() && platform::writeWholeFile(percorso, contenuto).ok;
    if (!ok) {
        (void)base::ControllaIOScrittura(percorso, 31);
        base::ErroreTr(u"Nel salvataggio dati"_s);
        return false;
    }
    aggiornaCopia(contenuto);
    StatoUtenti& s = statoUtenti();
    // A successful write clears both damage flags, so passwordAmministratoreMemorizzata goes back
    // to the default-password rule.
    s.fileDanneggiato = false;
    s.daCopiaIntegra = false;
    return true;
}

QString hashPassword(const QString& testo)
{
    if (testo.isEmpty())
        return {};
    // Clamping keeps the written count inside the range leggiHash accepts, so a fresh hash always
    // parses back. For example, iterazioniHash 0 writes 1000.
    const int iterazioni =
        std::clamp(statoUtenti().iterazioniHash, iterazioniMinime, iterazioniMassime);
    QByteArray sale(lunghezzaSale, Qt::Uninitialized);
    // Sixteen random bytes per hash mean that equal passwords give different stored strings.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sale.data()), lunghezzaSale) != 1)
        throw std::runtime_error("Generatore casuale non disponibile");
    const QByteArray hash = pbkdf2(testo.toUtf8(), sale, iterazioni);
    return prefissoHash + QString::number(iterazioni) + u'$' +
           QString::fromLatin1(sale.toBase64()) + u'$' + QString::fromLatin1(hash.toBase64());
}

bool isPasswordHash(const QString& memorizzata)
{
    return memorizzata.startsWith(prefissoHash);
}

bool passwordCorrisponde(const QString& memorizzata, const QString& digitata)
{
    if (isPasswordHash(memorizzata)) {
        HashLetto h;
        // A value with the prefix but a malformed body never matches, even when it is typed
        // literally.
        if (!leggiHash(memorizzata, h))
            return false;
        return stessiByte(pbkdf2(digitata.toUtf8(), h.sale, h.iterazioni), h.hash);
    }
    return stessoTesto(memorizzata.toUtf8(), digitata.toUtf8());
}

void impostaPasswordUtente(int n, const QString& testo)
{
    // An index outside 1..MaxUtentiPkey is ignored without an error.
    if (n < 1 || n > MaxUtentiPkey)
        return;
    // An empty text stores an empty password, since hashPassword returns an empty string for it.
    statoUtenti().PasswordUtenti[n] = hashPassword(testo);
}

void impostaPasswordAmministratore(const QString& testo)
{
    statoUtenti().PasswordAmministratore = hashPassword(testo);
}

QString passwordAmministratoreMemorizzata()
{
    const StatoUtenti& s = statoUtenti();
    // With a damaged file, only a password from an intact copy counts and the default never
    // applies, so an empty result blocks the administrator.
    if (s.fileDanneggiato)
        return s.daCopiaIntegra ? s.PasswordAmministratore : QString();
    // An empty stored password falls back to the configured default administrator password.
    return s.PasswordAmministratore.isEmpty() ? base::impostazioni().defaultAdministratorPassword
                                              : s.PasswordAmministratore;
}

bool passwordAmministratoreCorretta(const QString& testo)
{
    // An empty typed password never matches, whatever is stored.
    if (testo.isEmpty())
        return false;
    const QString memorizzata = passwordAmministratoreMemorizzata();
    if (memorizzata.isEmpty())
        return false;
    return passwordCorrisponde(memorizzata, testo);
}

}  // namespace shell
