#pragma once

#include "admin/screens/flows.h"
#include "framework/screens/screen.h"

namespace kesta {

/// Says so if the gate is shut. Only a plain '0' shuts it.
bool passes(Screen& screen, const std::optional<ModuleGate>& gate);

/// Draws a flow as large as there is room for. Each box is a button that opens its screen under its menu cell.
class FlowDiagram : public QWidget {
public:
    FlowDiagram(Screen& screen, FlowChart flow);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    /// 1 on the smallest display that the program is made for.
    qreal scale() const;
    QRectF laneRect(int lane) const;
    QRectF boxRect(const FlowBox& box) const;
    QPolygonF route(const FlowBox& from, const FlowBox& to) const;
    void drawLane(QPainter& painter, int lane) const;
    void drawArrow(QPainter& painter, const QPolygonF& route) const;
    void drawBox(QPainter& painter, const FlowBox& box, const QRectF& rect, const QString& caption, bool lit) const;

    FlowChart flow_;
    std::vector<QWidget*> buttons_;
    double rows_ = 1;
};

} // namespace kesta
