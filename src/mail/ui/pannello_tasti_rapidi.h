#pragma once

// The rapid-keys group of the e-mail dialog: five keys, each reading a saved mail, and the
// selectors that choose their files.

#include "mail/dati_email.h"

#include <QGroupBox>
#include <QString>

#include <array>

class QPushButton;

namespace mail::ui {

class PannelloTastiRapidi : public QGroupBox {
    Q_OBJECT
public:
    explicit PannelloTastiRapidi(QWidget* parent = nullptr);

    /// The keys' captions and hints from tasti.
    void imposta(const TastiRapidi& tasti);
    [[nodiscard]] const TastiRapidi& tasti() const { return m_tasti; }
    /// The saved-mail file of key indice (its hint); empty when it has none.
    [[nodiscard]] QString file(int indice) const;
    /// Asks for key indice's file, then for its name.
    void scegli(int indice);
    /// Whether the selectors can change the keys: not where nothing would keep the change.
    void consentiScelta(bool consenti);

signals:
    void premuto(int indice);

private:
    std::array<QPushButton*, 5> m_rapidi{};
    std::array<QPushButton*, 5> m_selettori{};
    TastiRapidi m_tasti;
};

/// The program's chooser of saved mails (".Tem", in the user's system folder); true when one
/// was chosen, its path in report::statoSceltaFile().FileScelto.
bool ScegliModelloEmail(const QString& titolo, bool salva);

}  // namespace mail::ui
