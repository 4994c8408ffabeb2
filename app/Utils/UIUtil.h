#pragma once

#include "Utils/MyUI.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QAbstractButton;
class QMessageBox;
class QProgressBar;
class QWidget;

// Text with the look a theme entry gives it.
struct AttributedString {
    QString string;
    QColor color;
    QFont font;
    Qt::Alignment alignment;
};

// Turns theme entries into fonts, colours and gradients on widgets, and runs the two kinds of
// modal alert. Main thread only.
class UIUtil {
public:
    // Runs an alert that is ready to show; UIUtil reads the clicked button afterwards.
    using AlertRunner = std::function<void(QMessageBox& alert)>;
    // Size of a text set in the system font at a point size.
    using TextMeasurer = std::function<QSizeF(const QString& text, int pointSize)>;

    UIUtil() = delete;

    // Restyles the current text of a label or line edit; the text itself is unchanged.
    static void setTextAttribute(QWidget* txt, const MyUI& myui, Qt::Alignment fontStyle);
    static AttributedString getStringAttribute(const QString& title, const MyUI& myui, Qt::Alignment fontStyle);
    // Applies an attributed string's text and look to a label or line edit.
    static void setAttributedString(QWidget* txt, const AttributedString& attributed);
    // Centred title in the entry's colour and font; a background from the entry's button
    // colour when that colour is visible (balpha > 0). Every caller passes false for
    // addBgColor, which changes nothing.
    static void setBtnAttribute(QAbstractButton* btn, const QString& title, const MyUI& myui, bool addBgColor);
    // Styles the field's current text in the entry's colour and font, at the largest size from
    // 9 up to the entry's size at which withString, measured in the system font, fits the
    // field. measure defaults to the system font's metrics.
    static void autoSizeTextField(QWidget* toFit, const QString& withString, const MyUI& myui,
                                  Qt::Alignment fontStyle, const TextMeasurer& measure = {});
    // A vertical gradient over rect, first colour at the top; three colours sit at 0, 0.5 and 1.
    static QLinearGradient getLayer(const QRectF& rect, const QList<QColor>& color);

    // Informational alert: title and text are keys, looked up here; one button "Confirm".
    // True when Confirm was pressed.
    static bool dialogAlert(const QString& title, const QString& text);
    // Warning alert with texts already looked up; "Confirm" and "Cancel", Return choosing
    // Cancel. True only when Confirm was pressed.
    static bool dialogOKCancel(const QString& question, const QString& text);
    // Alert with the application's icon, the text of a key and one button "OK"; for reports
    // whose answer nobody reads.
    static void dialogAppAlert(const QString& messageKey);

    // Tests replace how alerts run, so none blocks on a modal loop; an empty runner restores
    // the modal one.
    static void setAlertRunner(AlertRunner runner);

    // The entry's font at its size and weight, or the default family when the system lacks the
    // named one.
    static QFont fontOf(const MyUI& myui);
    static QFont fontOf(const MyUI& myui, double pointSize);
    static QColor colorOf(const MyUI& myui);
    // The colour as a style sheet writes it, alpha included.
    static QString styleSheetColor(const QColor& color);
    // A slim progress bar in the theme's line and button colours.
    static void setProgressStyle(QProgressBar* bar);
    static QColor buttonColorOf(const MyUI& myui);
};
