#pragma once

// The interest calculator window: capital plus simple or compound interest.

#include <QDialog>
#include <QString>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class TFormCalcIn : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalcIn(const QString& capitale, QWidget* parent = nullptr);

    bool accettato() const { return m_accettato; }
    /// "Capitale più interessi" as shown when "Riporta" was pressed.
    QString testoRiportato() const { return m_riportato; }
    /// Keeps the dates, the compounding box and the rate.
    void conclusione();

    void Calcola();

private:
    shell::ui::ContrattoFinestra* m_contratto;
    QLineEdit* m_capitale;
    QDateEdit* m_dal;
    QDateEdit* m_al;
    QLabel* m_giorni;
    QLabel* m_anni;
    QLineEdit* m_tasso;
    QCheckBox* m_capitalizza;
    QLineEdit* m_interessi;
    QLineEdit* m_totale;
    bool m_accettato = false;
    QString m_riportato;
};

/// result is the capital text unchanged, or the capital plus interest when the user
/// pressed "Riporta" (accettato then true).
void ApriCalcoloInteressi(bool& accettato, const QString& capitale, QString& risultato);

}  // namespace mail::ui
