#pragma once

// What the base library's windows need of the window contract, which the shell holds.

#include <QString>

#include <functional>

class QWidget;

namespace base {

struct ServiziFinestre {
    /// Gives a window the contract under its name: size and position by name when
    /// ridimensionabile, scaling, theme colours and translation.
    /// Installed by the shell's windows.
    std::function<void(QWidget* finestra, const QString& nome, bool ridimensionabile)> contratto;
    /// The scale of every window: ScalaFinestre / 100 while scaling is on, else 1.
    /// Installed by the shell's windows.
    std::function<double()> scala;
    /// Centres a window over the main window, kept on the screen.
    /// Installed by the shell's windows.
    std::function<void(QWidget* finestra)> centra;
};

ServiziFinestre& serviziFinestre();

/// Gives finestra the contract when the shell has installed it.
void ContrattoFinestraBase(QWidget* finestra, const QString& nome, bool ridimensionabile);
/// Centres finestra over the main window when the shell has installed how; else leaves it.
void CentraSullaPrincipaleBase(QWidget* finestra);
/// The contract's scale; 1 without a shell.
[[nodiscard]] double ScalaFinestreAttiva();

}  // namespace base
