#pragma once
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "figure/artist.h"

namespace figure {

class Axes2D;

// Arrow drawn from an annotation's text to the annotated point. Only "->" (a line with an open
// head at the point) is drawn; an empty style draws no arrow.
struct ArrowProps {
    QString arrowstyle = "->";
    QColor color;        // invalid: the text's colour
    double width = 1.0;  // points
};

// A text whose anchor (left end of its baseline) sits at `xytext`, with an arrow from the text
// to `xy`; both in data coordinates.
class Annotation : public Artist {
  public:
    Annotation(Axes2D& axes, QString text, QPointF xy, QPointF xytext, QColor color,
               double fontsize, ArrowProps arrow);

    void draw(Renderer& renderer) const override;

    const QString& text() const { return text_; }
    QPointF xy() const { return xy_; }
    QPointF xytext() const { return xytext_; }
    QColor color() const { return color_; }
    double fontsize() const { return fontsize_; }  // points
    const ArrowProps& arrow() const { return arrow_; }
    // The text's box in pixels under the axes' current layout.
    QRectF text_box() const;

  private:
    Axes2D& axes_;
    QString text_;
    QPointF xy_, xytext_;
    QColor color_;
    double fontsize_;
    ArrowProps arrow_;
};

}  // namespace figure
