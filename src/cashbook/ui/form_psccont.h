#pragma once

// "Scelta Conto Attivo": an account chosen from the combo or the two quick-account buttons.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;

namespace cashbook::ui {

/// The two quick-account buttons both choosers show, with their update buttons.
class TastiRapidi : public QObject {
    Q_OBJECT
public:
    TastiRapidi(QWidget* finestra, QComboBox* conti, QGroupBox* gruppo);
    /// Texts from the remembered accounts ContoRapido1 and ContoRapido2.
    void carica();
    /// The numbers the two buttons hold now.
    int numero(int tasto) const { return m_numeri[tasto]; }
    QPushButton* tasto(int i) const { return m_tasti[i]; }
    QToolButton* aggiorna(int i) const { return m_aggiorna[i]; }

signals:
    /// A quick button chose its account.
    void scelto();

private:
    void imposta(int i, const QString& testo);

    QComboBox* m_conti;
    std::array<QPushButton*, 2> m_tasti{};
    std::array<QToolButton*, 2> m_aggiorna{};
    std::array<QString, 2> m_testi;
    std::array<int, 2> m_numeri{};
};

/// "Scelta Conto Attivo".
class TFormpScCont : public QDialog {
    Q_OBJECT
public:
    explicit TFormpScCont(bool titoloContoAttivo, QWidget* parent = nullptr);
    QComboBox* conti() const { return m_conti; }
    TastiRapidi* rapidi() const { return m_rapidi; }
    bool confermato() const { return m_ok; }
    void BitBtn1Click();

private:
    QComboBox* m_conti;
    TastiRapidi* m_rapidi;
    bool m_ok = false;
};

/// Chooses the active account; true when confirmed.
bool ScegliContoAttivo(bool titoloContoAttivo);

}  // namespace cashbook::ui
