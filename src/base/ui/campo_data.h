#pragma once

// The date box of every window: a date typed whole replaces the date, as in the sheet's cells.

#include <QDate>
#include <QDateEdit>
#include <QPointer>
#include <QString>

class QValidator;

namespace base::ui {

/// A QDateEdit shown as "dd/MM/yyyy" with a calendar popup. Taking the focus, or a click
/// into the box, selects the whole date; typing over it collects the keys and, once they make
/// "ddmmyyyy" or "dd/mm/yyyy" (or when the box is left or Enter is pressed with a shorter date,
/// completed from the working date as typed dates are), sets that date at once. A date that does
/// not exist or lies outside the box's range shows "Data ... errata" and the box keeps its date.
/// Typed with the caret inside the date (Home, arrows, Backspace), digits replace digits and the
/// text is taken whole on Enter or when the box is left, under the same rule: never another date.
class CampoData : public QDateEdit {
    Q_OBJECT
public:
    explicit CampoData(QWidget* parent = nullptr);
    CampoData(const QDate& data, QWidget* parent = nullptr);

    /// The keys typed over the date and not yet taken; empty when none.
    QString digitato() const { return m_inCorso ? m_digitato : QString(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// One key of the typing, edited as in a plain text box.
    void scrivi(QKeyEvent* event);
    void mostra(const QString& testo);
    void ripristina();
    /// Takes the typed keys as the date; false (error shown, date kept) when they are none.
    bool applica();

    QString m_digitato;
    bool m_inCorso = false;  ///< the text is being typed and not yet taken
    bool m_sopra = false;    ///< the typing started over the whole date
    QPointer<const QValidator> m_validatore;
};

/// The keys typed over a date box make a whole date: eight digits, or day, month and a
/// four-digit year between two separators.
bool DataDigitataCompleta(const QString& testo);
/// The date a typed text stands for (read as typed dates are, completed from the working
/// date); invalid when it does not exist.
QDate DataDaTestoDigitato(const QString& testo);

}  // namespace base::ui
