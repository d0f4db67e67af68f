#pragma once

// The installation's folders, set at start-up; every file path is built from them.

#include <QString>

namespace base {

/// The standard folders of the installation. Folder texts end with '/'; a value
/// that starts with "." is relative to CartellaDati.
struct Cartelle {
    QString CartellaProgramma;
    QString CartellaBase;
    QString CartellaAltri;
    QString CartellaDati;
    QString CartellaDatiSys;
    QString CartellaTmp;
    QString CartellaServer = QStringLiteral(".Archivi");
    QString CartellaArchivi;
    QString CartellaParametri;
    QString CartellaScadenze;
    QString CartellaMagazzino;
    QString CartellaEstrattiConto;
    QString CartellaPrimaNota;
    QString CartellaContiPN;
    QString CartellaPdfDocumenti;
    QString CartellaXmlFatture;
    QString CartellaScambio;
};

/// The folders of this run.
Cartelle& cartelle();

/// Whether a path lies inside one of the data folders of cartelle() (the base, data,
/// archives, cash-book, due-date, stock and statement folders).
[[nodiscard]] bool InCartellaDati(const QString& percorso);

}  // namespace base
