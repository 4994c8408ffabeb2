#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

// The common ground of the list delegates: rows of one height, text in a theme entry's font and
// colour, icons from the model, and the keyboard focus frame. Each row is painted from the model's
// roles (see ListRole.h); no widget is made per row. Thread-safety: main thread only.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }
    // The theme entry of the text where the row names none.
    QString fontKey() const { return m_fontKey; }
    void setFontKey(const QString& key) { m_fontKey = key; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    ListCellDelegate(int rowHeight, QString fontKey, QObject* parent);

    struct Look {
        QFont font;
        QColor color;
    };
    // The font and colour of a theme entry, looked up once per key.
    const Look& look(const QString& key) const;
    // The font and colour a row's text is drawn in.
    Look lookOf(const QModelIndex& index) const;

    // The row's text in rect, shortened with "…" where it does not fit.
    void paintText(QPainter* painter, const QRect& rect, const QModelIndex& index, Qt::Alignment alignment,
                   const QString& text) const;
    void paintText(QPainter* painter, const QRect& rect, const QModelIndex& index,
                   Qt::Alignment alignment = Qt::AlignLeft) const;
    // The row's icon, or its named image, centred in rect.
    static void paintImage(QPainter* painter, const QRect& rect, const QModelIndex& index, bool enabled);
    static bool hasImage(const QModelIndex& index);
    static void paintFocus(QPainter* painter, const QStyleOptionViewItem& option);

private:
    int m_rowHeight;
    QString m_fontKey;
    mutable QHash<QString, Look> m_looks;
};
