#pragma once

#include <QList>
#include <QString>

namespace kesvar {

// One size of a steel product as a trading company stocks it, with its theoretical weight.
struct SteelItem
{
    QString name;        // 螺纹钢, 钢板, H型钢 ...
    QString spec;        // Φ18×12m, 10×2000×8000, HN400×200×12m ...
    QString unit;        // the counted unit: 支, 张, 件
    QString grade;       // HRB400E, Q235B, Q355B ...
    QString material;
    double tonsPerPiece; // theoretical weight of one counted unit
    double tonPrice;     // a market price per ton
    bool byCount;        // traded per piece (pipes and tubes), the rest per ton
};

// The sizes of the common steel families with their theoretical weights: rebar and round bar
// 0.00617·d² kg/m, plates and sheets t × w × l × 7.85 t/m³, seamless pipes (D − t)·t·0.02466 kg/m,
// sections and welded pipes from their standard weights per metre.
namespace SteelCatalogue {

// Every item, the same list every time.
const QList<SteelItem> &items();

// Steel mills, for the origin of a product.
const QStringList &mills();

} // namespace SteelCatalogue
} // namespace kesvar
