-- Unit tables of the catalogue database.
-- Every quantity is held in the base unit of its category: sub unit 0, MultiPlier 1, AddNum 0.
-- A value x shown in a unit is x * MultiPlier - AddNum in the base unit. CategoryName_ and
-- UnitName_ followed by a language name hold the category name and the short unit name shown
-- in that language.

CREATE TABLE UnitCategory (
  UnitCategoryId INTEGER NOT NULL,
  SubUnitCategoryId INTEGER NOT NULL,
  UnitName TEXT NOT NULL,
  UnitNameExt TEXT NOT NULL,
  MultiPlier REAL NOT NULL,
  AddNum REAL NOT NULL DEFAULT 0,
  CategoryName_English TEXT NOT NULL,
  CategoryName_Japanese TEXT NOT NULL,
  CategoryName_Chinese TEXT NOT NULL,
  CategoryName_German TEXT NOT NULL,
  CategoryName_Italian TEXT NOT NULL,
  CategoryName_Korean TEXT NOT NULL,
  CategoryName_French TEXT NOT NULL,
  CategoryName_Spanish TEXT NOT NULL,
  CategoryName_Portuguese TEXT NOT NULL,
  CategoryName_Russia TEXT NOT NULL,
  CategoryName_ChineseTraditional TEXT NOT NULL,
  UnitName_English TEXT NOT NULL,
  UnitName_Japanese TEXT NOT NULL,
  UnitName_Chinese TEXT NOT NULL,
  UnitName_German TEXT NOT NULL,
  UnitName_Italian TEXT NOT NULL,
  UnitName_Korean TEXT NOT NULL,
  UnitName_French TEXT NOT NULL,
  UnitName_Spanish TEXT NOT NULL,
  UnitName_Portuguese TEXT NOT NULL,
  UnitName_Russia TEXT NOT NULL,
  UnitName_ChineseTraditional TEXT NOT NULL,
  PRIMARY KEY (UnitCategoryId, SubUnitCategoryId)
);

CREATE TABLE ParaInfo (
  ParaId INTEGER NOT NULL,
  UnitCategoryID INTEGER NOT NULL,
  SubUnitCategoryID INTEGER NOT NULL,
  IsDefaultUnit INTEGER NOT NULL DEFAULT 0,
  Avail_DecPoint INTEGER NOT NULL,
  InputMin REAL NOT NULL,
  InputMax REAL NOT NULL,
  LanId INTEGER NOT NULL DEFAULT 1033,
  DefNum REAL NOT NULL,
  ParaType INTEGER NOT NULL,
  PRIMARY KEY (ParaId, LanId, UnitCategoryID, SubUnitCategoryID)
);

CREATE TABLE CommonValue (
  RecNumber INTEGER NOT NULL PRIMARY KEY,
  ParaID INTEGER NOT NULL,
  UnitCategoryID INTEGER NOT NULL,
  SubUnitCategoryID INTEGER NOT NULL,
  SortNo INTEGER NOT NULL,
  NumPopData REAL NOT NULL,
  LanID INTEGER NOT NULL DEFAULT 1033,
  ParaDisName TEXT NOT NULL DEFAULT ''
);
CREATE INDEX CommonValue_Para ON CommonValue (ParaID, UnitCategoryID, SubUnitCategoryID, LanID);

CREATE TABLE CommonValueDis (
  ParaID INTEGER NOT NULL PRIMARY KEY,
  ItemTag INTEGER NOT NULL
);

CREATE TABLE ModelMaster (
  ModelID INTEGER NOT NULL PRIMARY KEY,
  ModelName TEXT NOT NULL,
  ItemTag INTEGER NOT NULL,
  OrderID INTEGER NOT NULL
);

CREATE TABLE ModelDetail (
  ModelID INTEGER NOT NULL,
  ItemID INTEGER NOT NULL,
  ItemName TEXT NOT NULL,
  ItemTag INTEGER NOT NULL,
  DefUnitCategoryID INTEGER NOT NULL,
  DefSubUnitCategoryID INTEGER NOT NULL,
  PRIMARY KEY (ModelID, ItemID)
);

CREATE TABLE UnitSchemeMaster (
  SchemeID INTEGER PRIMARY KEY AUTOINCREMENT,
  SchemeName TEXT NOT NULL,
  Memol TEXT NOT NULL
);

CREATE TABLE UnitSchemeDetail (
  SchemeID INTEGER NOT NULL,
  ModelID INTEGER NOT NULL,
  ItemID INTEGER NOT NULL,
  UnitCategoryID INTEGER NOT NULL,
  SubUnitCategoryID INTEGER NOT NULL,
  PRIMARY KEY (SchemeID, ModelID, ItemID)
);
