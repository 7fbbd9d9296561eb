// The tree of locations: each location names its parent in pPadre, and the tree must never loop
// (a location under itself or under one of the locations it holds would vanish from every tree
// view and send any walk up the tree round for ever) nor lose nodes when one of them goes.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

class tConexion;
class tDataset;

// Location Id -> its parent's Id (0 or absent: top level).
using tPadresUbicaciones = QHash<qint64, qint64>;

// True when Padre may become the parent of Id: no parent at all (Padre <= 0), or a location that
// is neither Id itself nor one of its descendants. A loop already in the data (written by an
// older program) does not hang the walk: it counts as a refusal.
bool Padre_Valido(const tPadresUbicaciones& Padres, qint64 Id, qint64 Padre);

// The parents of every location, read from BdUbicaciones.
tPadresUbicaciones Leer_Padres_Ubicaciones(tConexion& Conexion);

// The number of locations directly under Id.
qint64 Num_Hijos_Ubicacion(tConexion& Conexion, qint64 Id);

// The refusal text shown when a location would go under itself or one of its own.
QString Texto_Padre_No_Valido();

// Checked before a location is posted: throws (with Texto_Padre_No_Valido) when its pPadre would
// make a loop. D is a dataset on BdUbicaciones in edit or insert state.
void Comprobar_Padre_Ubicacion(tDataset& D);

// Deletes the location Id and moves the locations directly under it to its own parent (the top
// level when it has none), in one transaction: the tree keeps every other node.
void Borrar_Ubicacion_Subiendo_Hijos(tConexion& Conexion, qint64 Id);
