#pragma once

// The rights dialog's data: module states, cell rules, the password change and the save.

#include "shell/utenti.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace shell {

/// The state names of the rights dialog, by the items of its " Stato " group.
inline constexpr int StatoLibero = 0;
inline constexpr int StatoProtetto = 1;
inline constexpr int StatoBloccato = 2;
inline constexpr int StatoNoModifica = 3;

/// "Libero", "Protetto", "Bloccato", "No modifica" in the group's order.
QStringList vociStato();
/// The state name of the first character of the upper-cased text: "L" Libero,
/// "P" Protetto, "N" No modifica, anything else (empty too) Bloccato.
[[nodiscard]] QString StatoDaLettera(const QString& testo);
/// The group item of a state name.
[[nodiscard]] int indiceStato(const QString& stato);
/// The access string of the module rows: each cell's first character, "L" for an empty one.
[[nodiscard]] QString accessiDaStati(const QStringList& stati);
/// The module rows of an access string.
[[nodiscard]] QStringList statiDaAccessi(const QString& accessi);

/// The ditto shortcuts of a grid cell whose first data row is grid row 1: "+" takes the
/// cell above (below the first data row), "++" with a number n (none counts as 0) takes
/// grid row n of the column when it exists; anything else is cleaned of control
/// characters and outer blanks. cella gives the column's text by grid row (0 the title).
[[nodiscard]] QString dittoCella(const std::function<QString(int riga)>& cella, int riga, int righe,
                                 const QString& testo);

/// The "Attivo S/" cell: "S", "N" or empty, from its first character.
[[nodiscard]] QString normaAttivo(const QString& testo);
/// The users grid's normalisation of a cell after its edit.
[[nodiscard]] QString normaCellaUtente(int colonna, const QString& testo);

/// What the rights dialog holds when "OK" closes it.
struct RigaUtenteDialogo {
    QString note;
    QString nome;
    /// The stored form as loaded; kept unless a new password was typed.
    QString password;
    /// A password typed in the grid (an empty one clears it).
    std::optional<QString> nuovaPassword;
    QString attivo;
    QString parziali;
    QString tipoAccesso;
};

struct DatiDialogoAccessi {
    std::array<RigaUtenteDialogo, MaxUtentiPkey + 1> utenti;  // index 0 unused
    bool docClientiBloccati = false;
    /// Ticked and visible.
    bool noPasswordCambioAzienda = false;
    bool escludiPc = false;
    bool controlloAccessi = false;
    bool modificaPassword = false;
    QString vecchiaPassword;
    QString nuovaPassword;
    QString nuovaPassword2;
};

/// The dialog's values from the tables, as its filling step shows them.
[[nodiscard]] DatiDialogoAccessi datiDialogoDaTabelle();

/// The check made when the " Vari " page is left with "Modifica password amministratore"
/// ticked: "Password non riconosciuta", "Le nuove password non coincidono" or, for an empty
/// new password, "La nuova password non può essere vuota"; else empty.
[[nodiscard]] QString erroreCambioPassword(const QString& vecchia, const QString& nuova,
                                           const QString& nuova2);
/// The check's text for an empty new password: the one error that keeps the dialog open.
[[nodiscard]] QString erroreNuovaPasswordVuota();

/// The save on "OK": tables, switches, administrator password, the exclusion marker of
/// this workstation, the users file and the shared copy of the access switch. False when a
/// file could not be saved (already reported as "Nel salvataggio dati").
[[nodiscard]] bool SalvaDatiAccessi(const DatiDialogoAccessi& dati);

}  // namespace shell
