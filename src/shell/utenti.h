#pragma once

// The users file "ArdoPkey.dat": users, rights and switches, passwords as salted hashes.

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace shell {

inline constexpr int MaxUtentiPkey = 100;
inline constexpr int RigheFilePkey = 6 * MaxUtentiPkey + 5;
/// Key of the line transform, one digit per position 1..13.
inline constexpr char16_t ChiavePkey[] = u"8302719465081";
/// PBKDF2 rounds of the passwords this program stores; a stored hash asking for more is
/// refused, so a forged line cannot stall the login.
inline constexpr int IterazioniHashProgramma = 600000;

/// The users table and the access switches, as "ArdoPkey.dat" holds them.
/// Tables are indexed by user number 1..100; index 0 is unused.
/// Passwords hold their stored form: empty, a PBKDF2 hash ("pbkdf2$iter$salt$hash"), or
/// the clear text of a file written before hashing (turned into a hash by the next save).
struct StatoUtenti {
    std::array<QString, MaxUtentiPkey + 1> AccessiUtente;
    std::array<QString, MaxUtentiPkey + 1> NoteUtenti;
    std::array<QString, MaxUtentiPkey + 1> NomiUtenti;
    std::array<QString, MaxUtentiPkey + 1> PasswordUtenti;
    std::array<QString, MaxUtentiPkey + 1> AccessiParziali;
    std::array<bool, MaxUtentiPkey + 1> UtenteAttivo = allActive();
    /// Stored form; empty means the default of the settings.
    QString PasswordAmministratore;
    bool ControlloAccessiOk = false;
    bool DocClientiBloccatiOk = false;
    bool NoPasswordCambioAziendaOk = false;
    bool EscludiPcOk = false;

    /// Lines found by the last LeggiPkey; 0 when the file could not be opened.
    int righeLette = 0;
    /// The users file is there but cut short, unreadable or with a bad switch line: access
    /// control stays on and only the administrator of the last good copy may log in.
    bool fileDanneggiato = false;
    /// With fileDanneggiato: the tables come from the last good copy.
    bool daCopiaIntegra = false;
    /// PBKDF2 rounds of a newly set password (tests lower it).
    int iterazioniHash = IterazioniHashProgramma;

private:
    static std::array<bool, MaxUtentiPkey + 1> allActive()
    {
        std::array<bool, MaxUtentiPkey + 1> a;
        a.fill(true);
        return a;
    }
};

StatoUtenti& statoUtenti();

/// CartellaParametri + "ArdoPkey.dat".
QString PercorsoPkey();
/// CartellaParametri + "ArdoPkey.bak": the last users file read or written whole.
QString percorsoCopiaPkey();

/// Resets the tables to their defaults, then loads the users file. Only a missing file
/// leaves the defaults (a new installation). A damaged file is reported, sets
/// fileDanneggiato and loads the last good copy when there is one; a whole file refreshes
/// that copy.
void LeggiPkey();
/// Writes all 605 lines through a temporary file, then the last good copy; clear-text
/// passwords are hashed first. A failure shows "Nel salvataggio dati", leaves the old
/// file and returns false.
[[nodiscard]] bool ScriviPkey();
/// Whether the content is a whole users file: 605 lines, every switch line "Si Bool",
/// "No Bool" or empty.
[[nodiscard]] bool contenutoPkeyIntegro(const QByteArray& contenuto);

/// The line transform; its own inverse. Works on UTF-16 code units.
[[nodiscard]] QString TrasformaRigaPkey(const QString& riga);
/// The same transform over the bytes of a Windows-1252 line (the file layer uses it, so
/// every character of the code page survives the round trip).
[[nodiscard]] QByteArray trasformaRigaPkeyByte(const QByteArray& riga);
/// Gives modules added later the state of an older related module.
[[nodiscard]] QString CompletaAccessi(const QString& accessi);

/// Replaces every clear-text password of the tables by its hash.
void convertiPasswordInChiaro();
/// The file's content from the tables (clear-text passwords are hashed first), and the
/// tables from the file's content.
[[nodiscard]] QByteArray contenutoPkey();
void caricaContenutoPkey(const QByteArray& contenuto);

// Passwords
/// A salted PBKDF2-HMAC-SHA256 hash of the text; an empty text stays empty.
[[nodiscard]] QString hashPassword(const QString& testo);
[[nodiscard]] bool isPasswordHash(const QString& memorizzata);
/// Whether the typed text matches the stored form (hash or old clear text), in constant time.
/// An empty stored form matches only an empty text.
[[nodiscard]] bool passwordCorrisponde(const QString& memorizzata, const QString& digitata);
/// Sets user n's password from the typed text (hashed; empty clears it).
void impostaPasswordUtente(int n, const QString& testo);
/// Sets the administrator's password from the typed text; an empty text restores the default.
void impostaPasswordAmministratore(const QString& testo);
/// The administrator's stored form: the file's, else the default of the settings. With a
/// damaged file only the last good copy's own password; never the default.
[[nodiscard]] QString passwordAmministratoreMemorizzata();
/// Whether the text is the administrator's password; an empty text never is.
[[nodiscard]] bool passwordAmministratoreCorretta(const QString& testo);

}  // namespace shell
