-- Tables read by the inertia-moment library. The categories it shares with UnitCategory
-- (length, mass, moment of inertia, density) are the same rows there.

CREATE TABLE UnitCategory_Moment (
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

CREATE TABLE ParaInfo_Moment (
  ParaId INTEGER NOT NULL,
  SeriesID INTEGER NOT NULL DEFAULT 0,
  UnitCategoryID INTEGER NOT NULL,
  SubUnitCategoryID INTEGER NOT NULL,
  IsDefaultUnit INTEGER NOT NULL DEFAULT 0,
  Avail_DecPoint INTEGER NOT NULL,
  InputMin REAL NOT NULL,
  InputMax REAL NOT NULL,
  Confine INTEGER NOT NULL,
  LanId INTEGER NOT NULL DEFAULT 1033,
  DefNum REAL NOT NULL,
  ParaType INTEGER NOT NULL,
  PRIMARY KEY (ParaId, SeriesID, LanId, UnitCategoryID, SubUnitCategoryID)
);

CREATE TABLE CommonValue_Moment (
  ParaId INTEGER NOT NULL,
  SeriesID INTEGER NOT NULL DEFAULT 0,
  UnitCategoryID INTEGER NOT NULL,
  SubUnitCategoryID INTEGER NOT NULL,
  LanId INTEGER NOT NULL DEFAULT 1033,
  NumPopData REAL NOT NULL
);

CREATE TABLE UnitSchemeDetail_Moment (
  SchemeID INTEGER NOT NULL,
  ItemID INTEGER NOT NULL,
  SeriesID INTEGER NOT NULL,
  UnitCategoryID INTEGER NOT NULL,
  SubUnitCategoryID INTEGER NOT NULL,
  PRIMARY KEY (SchemeID, ItemID, SeriesID)
);

-- The part list of the library's editor; it starts empty.
CREATE TABLE Moment (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  "NO" INTEGER,
  "Check" INTEGER,
  bName TEXT,
  JiaJian TEXT,
  XingZhuang TEXT,
  XingZhuangIndex INTEGER,
  I REAL, d1 REAL, d2 REAL, a REAL, b REAL, h REAL, m1 REAL, m2 REAL,
  CaiZhi TEXT,
  p REAL, AB REAL, Ib REAL, Result_m REAL, Result_I REAL,
  Rb_Jia_Checked INTEGER, Rb_Jian_Checked INTEGER,
  "Rb_2_m1_Checked" INTEGER, "Rb_2_Cz_Checked" INTEGER, "Rb_3_m1_Checked" INTEGER, "Rb_3_Cz_Checked" INTEGER, "Rb_4_m1_Checked" INTEGER, "Rb_4_Cz_Checked" INTEGER, "Rb_5_m1_Checked" INTEGER, "Rb_5_Cz_Checked" INTEGER, "Rb_6_m1_Checked" INTEGER, "Rb_6_Cz_Checked" INTEGER, "Rb_7_m1_Checked" INTEGER, "Rb_7_Cz_Checked" INTEGER, "Rb_8_m1_Checked" INTEGER, "Rb_8_Cz_Checked" INTEGER,
  Rb_9_m2_Checked INTEGER, Rb_9_Ib_Checked INTEGER,
  CaiZhiIndex INTEGER
);

-- Length
INSERT INTO UnitCategory_Moment (UnitCategoryId, SubUnitCategoryId, UnitName, UnitNameExt, MultiPlier, AddNum, CategoryName_English, CategoryName_Japanese, CategoryName_Chinese, CategoryName_German, CategoryName_Italian, CategoryName_Korean, CategoryName_French, CategoryName_Spanish, CategoryName_Portuguese, CategoryName_Russia, CategoryName_ChineseTraditional, UnitName_English, UnitName_Japanese, UnitName_Chinese, UnitName_German, UnitName_Italian, UnitName_Korean, UnitName_French, UnitName_Spanish, UnitName_Portuguese, UnitName_Russia, UnitName_ChineseTraditional) VALUES
(3, 0, 'mm', 'millimetre', 1, 0, 'Length', '長さ', '长度', 'Länge', 'Lunghezza', '길이', 'Longueur', 'Longitud', 'Comprimento', 'Длина', '長度', 'mm', 'mm', 'mm', 'mm', 'mm', 'mm', 'mm', 'mm', 'mm', 'mm', 'mm'),
(3, 1, 'cm', 'centimetre', 10, 0, 'Length', '長さ', '长度', 'Länge', 'Lunghezza', '길이', 'Longueur', 'Longitud', 'Comprimento', 'Длина', '長度', 'cm', 'cm', 'cm', 'cm', 'cm', 'cm', 'cm', 'cm', 'cm', 'cm', 'cm'),
(3, 2, 'm', 'metre', 1000, 0, 'Length', '長さ', '长度', 'Länge', 'Lunghezza', '길이', 'Longueur', 'Longitud', 'Comprimento', 'Длина', '長度', 'm', 'm', 'm', 'm', 'm', 'm', 'm', 'm', 'm', 'm', 'm'),
(3, 3, 'inch', 'inch', 25.4, 0, 'Length', '長さ', '长度', 'Länge', 'Lunghezza', '길이', 'Longueur', 'Longitud', 'Comprimento', 'Длина', '長度', 'inch', 'インチ', '英寸', 'Zoll', 'pollici', '인치', 'pouce', 'pulg', 'pol', 'дюйм', '英吋'),
(3, 4, 'ft', 'foot', 304.8, 0, 'Length', '長さ', '长度', 'Länge', 'Lunghezza', '길이', 'Longueur', 'Longitud', 'Comprimento', 'Длина', '長度', 'ft', 'ft', 'ft', 'ft', 'ft', 'ft', 'ft', 'ft', 'ft', 'ft', 'ft');

-- Mass
INSERT INTO UnitCategory_Moment (UnitCategoryId, SubUnitCategoryId, UnitName, UnitNameExt, MultiPlier, AddNum, CategoryName_English, CategoryName_Japanese, CategoryName_Chinese, CategoryName_German, CategoryName_Italian, CategoryName_Korean, CategoryName_French, CategoryName_Spanish, CategoryName_Portuguese, CategoryName_Russia, CategoryName_ChineseTraditional, UnitName_English, UnitName_Japanese, UnitName_Chinese, UnitName_German, UnitName_Italian, UnitName_Korean, UnitName_French, UnitName_Spanish, UnitName_Portuguese, UnitName_Russia, UnitName_ChineseTraditional) VALUES
(4, 0, 'kg', 'kilogram', 1, 0, 'Mass', '質量', '质量', 'Masse', 'Massa', '질량', 'Masse', 'Masa', 'Massa', 'Масса', '質量', 'kg', 'kg', 'kg', 'kg', 'kg', 'kg', 'kg', 'kg', 'kg', 'kg', 'kg'),
(4, 1, 'g', 'gram', 0.001, 0, 'Mass', '質量', '质量', 'Masse', 'Massa', '질량', 'Masse', 'Masa', 'Massa', 'Масса', '質量', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g'),
(4, 2, 'lb', 'pound', 0.45359237, 0, 'Mass', '質量', '质量', 'Masse', 'Massa', '질량', 'Masse', 'Masa', 'Massa', 'Масса', '質量', 'lb', 'lb', 'lb', 'lb', 'lb', 'lb', 'lb', 'lb', 'lb', 'lb', 'lb');

-- Moment of inertia
INSERT INTO UnitCategory_Moment (UnitCategoryId, SubUnitCategoryId, UnitName, UnitNameExt, MultiPlier, AddNum, CategoryName_English, CategoryName_Japanese, CategoryName_Chinese, CategoryName_German, CategoryName_Italian, CategoryName_Korean, CategoryName_French, CategoryName_Spanish, CategoryName_Portuguese, CategoryName_Russia, CategoryName_ChineseTraditional, UnitName_English, UnitName_Japanese, UnitName_Chinese, UnitName_German, UnitName_Italian, UnitName_Korean, UnitName_French, UnitName_Spanish, UnitName_Portuguese, UnitName_Russia, UnitName_ChineseTraditional) VALUES
(15, 0, 'kg.m2', 'kilogram square metre', 1, 0, 'Moment of inertia', '慣性モーメント', '转动惯量', 'Trägheitsmoment', 'Momento d’inerzia', '관성 모멘트', 'Moment d’inertie', 'Momento de inercia', 'Momento de inércia', 'Момент инерции', '轉動慣量', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2', 'kg.m2'),
(15, 1, 'kg.cm2', 'kilogram square centimetre', 0.0001, 0, 'Moment of inertia', '慣性モーメント', '转动惯量', 'Trägheitsmoment', 'Momento d’inerzia', '관성 모멘트', 'Moment d’inertie', 'Momento de inercia', 'Momento de inércia', 'Момент инерции', '轉動慣量', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2', 'kg.cm2'),
(15, 2, 'g.cm2', 'gram square centimetre', 0.0000001, 0, 'Moment of inertia', '慣性モーメント', '转动惯量', 'Trägheitsmoment', 'Momento d’inerzia', '관성 모멘트', 'Moment d’inertie', 'Momento de inercia', 'Momento de inércia', 'Момент инерции', '轉動慣量', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2', 'g.cm2'),
(15, 3, 'lb.in2', 'pound square inch', 0.0002926396534292, 0, 'Moment of inertia', '慣性モーメント', '转动惯量', 'Trägheitsmoment', 'Momento d’inerzia', '관성 모멘트', 'Moment d’inertie', 'Momento de inercia', 'Momento de inércia', 'Момент инерции', '轉動慣量', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2', 'lb.in2'),
(15, 4, 'lb.ft2', 'pound square foot', 0.042140110093804806, 0, 'Moment of inertia', '慣性モーメント', '转动惯量', 'Trägheitsmoment', 'Momento d’inerzia', '관성 모멘트', 'Moment d’inertie', 'Momento de inercia', 'Momento de inércia', 'Момент инерции', '轉動慣量', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2', 'lb.ft2');

-- Density
INSERT INTO UnitCategory_Moment (UnitCategoryId, SubUnitCategoryId, UnitName, UnitNameExt, MultiPlier, AddNum, CategoryName_English, CategoryName_Japanese, CategoryName_Chinese, CategoryName_German, CategoryName_Italian, CategoryName_Korean, CategoryName_French, CategoryName_Spanish, CategoryName_Portuguese, CategoryName_Russia, CategoryName_ChineseTraditional, UnitName_English, UnitName_Japanese, UnitName_Chinese, UnitName_German, UnitName_Italian, UnitName_Korean, UnitName_French, UnitName_Spanish, UnitName_Portuguese, UnitName_Russia, UnitName_ChineseTraditional) VALUES
(20, 0, 'g/cm3', 'gram per cubic centimetre', 1, 0, 'Density', '密度', '密度', 'Dichte', 'Densità', '밀도', 'Masse volumique', 'Densidad', 'Densidade', 'Плотность', '密度', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3', 'g/cm3'),
(20, 1, 'kg/m3', 'kilogram per cubic metre', 0.001, 0, 'Density', '密度', '密度', 'Dichte', 'Densità', '밀도', 'Masse volumique', 'Densidad', 'Densidade', 'Плотность', '密度', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3', 'kg/m3'),
(20, 2, 'lb/in3', 'pound per cubic inch', 27.679904710203118, 0, 'Density', '密度', '密度', 'Dichte', 'Densità', '밀도', 'Masse volumique', 'Densidad', 'Densidade', 'Плотность', '密度', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3', 'lb/in3'),
(20, 3, 'lb/ft3', 'pound per cubic foot', 0.01601846337396014, 0, 'Density', '密度', '密度', 'Dichte', 'Densità', '밀도', 'Masse volumique', 'Densidad', 'Densidade', 'Плотность', '密度', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3', 'lb/ft3');

-- 100 Distance l
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(100, 3, 3, 0, 1, 1, 0, 10000, 3, 1033, 0, 0),
(100, 3, 3, 1, 0, 2, 0, 1000, 3, 1033, 0, 0),
(100, 3, 3, 2, 0, 4, 0, 10, 3, 1033, 0, 0),
(100, 3, 3, 3, 0, 3, 0, 393.7, 3, 1033, 0, 0),
(100, 3, 3, 4, 0, 4, 0, 32.8083, 3, 1033, 0, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(100, 3, 3, 0, 1033, 0),
(100, 3, 3, 0, 1033, 10),
(100, 3, 3, 0, 1033, 20),
(100, 3, 3, 0, 1033, 50),
(100, 3, 3, 0, 1033, 100),
(100, 3, 3, 0, 1033, 200),
(100, 3, 3, 1, 1033, 0),
(100, 3, 3, 1, 1033, 1),
(100, 3, 3, 1, 1033, 2),
(100, 3, 3, 1, 1033, 5),
(100, 3, 3, 1, 1033, 10),
(100, 3, 3, 1, 1033, 20),
(100, 3, 3, 2, 1033, 0),
(100, 3, 3, 2, 1033, 0.01),
(100, 3, 3, 2, 1033, 0.02),
(100, 3, 3, 2, 1033, 0.05),
(100, 3, 3, 2, 1033, 0.1),
(100, 3, 3, 2, 1033, 0.2),
(100, 3, 3, 3, 1033, 0),
(100, 3, 3, 3, 1033, 0.5),
(100, 3, 3, 3, 1033, 1),
(100, 3, 3, 3, 1033, 2),
(100, 3, 3, 3, 1033, 4),
(100, 3, 3, 3, 1033, 8),
(100, 3, 3, 4, 1033, 0),
(100, 3, 3, 4, 1033, 0.05),
(100, 3, 3, 4, 1033, 0.1),
(100, 3, 3, 4, 1033, 0.2),
(100, 3, 3, 4, 1033, 0.5),
(100, 3, 3, 4, 1033, 1);

-- 101 Diameter d1
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(101, 3, 3, 0, 1, 1, 0, 10000, 2, 1033, 10, 0),
(101, 3, 3, 1, 0, 2, 0, 1000, 2, 1033, 1, 0),
(101, 3, 3, 2, 0, 4, 0, 10, 2, 1033, 0.01, 0),
(101, 3, 3, 3, 0, 3, 0, 393.7, 2, 1033, 0.5, 0),
(101, 3, 3, 4, 0, 4, 0, 32.8083, 2, 1033, 0.05, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(101, 3, 3, 0, 1033, 10),
(101, 3, 3, 0, 1033, 20),
(101, 3, 3, 0, 1033, 30),
(101, 3, 3, 0, 1033, 40),
(101, 3, 3, 0, 1033, 50),
(101, 3, 3, 0, 1033, 60),
(101, 3, 3, 0, 1033, 80),
(101, 3, 3, 0, 1033, 100),
(101, 3, 3, 1, 1033, 1),
(101, 3, 3, 1, 1033, 2),
(101, 3, 3, 1, 1033, 3),
(101, 3, 3, 1, 1033, 4),
(101, 3, 3, 1, 1033, 5),
(101, 3, 3, 1, 1033, 6),
(101, 3, 3, 1, 1033, 8),
(101, 3, 3, 1, 1033, 10),
(101, 3, 3, 2, 1033, 0.01),
(101, 3, 3, 2, 1033, 0.02),
(101, 3, 3, 2, 1033, 0.03),
(101, 3, 3, 2, 1033, 0.04),
(101, 3, 3, 2, 1033, 0.05),
(101, 3, 3, 2, 1033, 0.06),
(101, 3, 3, 2, 1033, 0.08),
(101, 3, 3, 2, 1033, 0.1),
(101, 3, 3, 3, 1033, 0.5),
(101, 3, 3, 3, 1033, 1),
(101, 3, 3, 3, 1033, 1.5),
(101, 3, 3, 3, 1033, 2),
(101, 3, 3, 3, 1033, 2.5),
(101, 3, 3, 3, 1033, 3),
(101, 3, 3, 3, 1033, 4),
(101, 3, 3, 4, 1033, 0.05),
(101, 3, 3, 4, 1033, 0.1),
(101, 3, 3, 4, 1033, 0.15),
(101, 3, 3, 4, 1033, 0.2),
(101, 3, 3, 4, 1033, 0.25),
(101, 3, 3, 4, 1033, 0.3);

-- 102 Diameter d2
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(102, 3, 3, 0, 1, 1, 0, 10000, 2, 1033, 10, 0),
(102, 3, 3, 1, 0, 2, 0, 1000, 2, 1033, 1, 0),
(102, 3, 3, 2, 0, 4, 0, 10, 2, 1033, 0.01, 0),
(102, 3, 3, 3, 0, 3, 0, 393.7, 2, 1033, 0.5, 0),
(102, 3, 3, 4, 0, 4, 0, 32.8083, 2, 1033, 0.05, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(102, 3, 3, 0, 1033, 10),
(102, 3, 3, 0, 1033, 20),
(102, 3, 3, 0, 1033, 30),
(102, 3, 3, 0, 1033, 40),
(102, 3, 3, 0, 1033, 50),
(102, 3, 3, 1, 1033, 1),
(102, 3, 3, 1, 1033, 2),
(102, 3, 3, 1, 1033, 3),
(102, 3, 3, 1, 1033, 4),
(102, 3, 3, 1, 1033, 5),
(102, 3, 3, 2, 1033, 0.01),
(102, 3, 3, 2, 1033, 0.02),
(102, 3, 3, 2, 1033, 0.03),
(102, 3, 3, 2, 1033, 0.04),
(102, 3, 3, 2, 1033, 0.05),
(102, 3, 3, 3, 1033, 0.5),
(102, 3, 3, 3, 1033, 1),
(102, 3, 3, 3, 1033, 1.5),
(102, 3, 3, 3, 1033, 2),
(102, 3, 3, 4, 1033, 0.05),
(102, 3, 3, 4, 1033, 0.1),
(102, 3, 3, 4, 1033, 0.15);

-- 103 Length a
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(103, 3, 3, 0, 1, 1, 0, 10000, 2, 1033, 10, 0),
(103, 3, 3, 1, 0, 2, 0, 1000, 2, 1033, 1, 0),
(103, 3, 3, 2, 0, 4, 0, 10, 2, 1033, 0.01, 0),
(103, 3, 3, 3, 0, 3, 0, 393.7, 2, 1033, 0.5, 0),
(103, 3, 3, 4, 0, 4, 0, 32.8083, 2, 1033, 0.05, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(103, 3, 3, 0, 1033, 10),
(103, 3, 3, 0, 1033, 50),
(103, 3, 3, 0, 1033, 100),
(103, 3, 3, 0, 1033, 200),
(103, 3, 3, 0, 1033, 500),
(103, 3, 3, 1, 1033, 1),
(103, 3, 3, 1, 1033, 5),
(103, 3, 3, 1, 1033, 10),
(103, 3, 3, 1, 1033, 20),
(103, 3, 3, 1, 1033, 50),
(103, 3, 3, 2, 1033, 0.01),
(103, 3, 3, 2, 1033, 0.05),
(103, 3, 3, 2, 1033, 0.1),
(103, 3, 3, 2, 1033, 0.2),
(103, 3, 3, 2, 1033, 0.5),
(103, 3, 3, 3, 1033, 0.5),
(103, 3, 3, 3, 1033, 2),
(103, 3, 3, 3, 1033, 4),
(103, 3, 3, 3, 1033, 8),
(103, 3, 3, 3, 1033, 20),
(103, 3, 3, 4, 1033, 0.05),
(103, 3, 3, 4, 1033, 0.2),
(103, 3, 3, 4, 1033, 0.5),
(103, 3, 3, 4, 1033, 1);

-- 104 Length b
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(104, 3, 3, 0, 1, 1, 0, 10000, 2, 1033, 10, 0),
(104, 3, 3, 1, 0, 2, 0, 1000, 2, 1033, 1, 0),
(104, 3, 3, 2, 0, 4, 0, 10, 2, 1033, 0.01, 0),
(104, 3, 3, 3, 0, 3, 0, 393.7, 2, 1033, 0.5, 0),
(104, 3, 3, 4, 0, 4, 0, 32.8083, 2, 1033, 0.05, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(104, 3, 3, 0, 1033, 10),
(104, 3, 3, 0, 1033, 20),
(104, 3, 3, 0, 1033, 50),
(104, 3, 3, 0, 1033, 100),
(104, 3, 3, 0, 1033, 200),
(104, 3, 3, 1, 1033, 1),
(104, 3, 3, 1, 1033, 2),
(104, 3, 3, 1, 1033, 5),
(104, 3, 3, 1, 1033, 10),
(104, 3, 3, 1, 1033, 20),
(104, 3, 3, 2, 1033, 0.01),
(104, 3, 3, 2, 1033, 0.02),
(104, 3, 3, 2, 1033, 0.05),
(104, 3, 3, 2, 1033, 0.1),
(104, 3, 3, 2, 1033, 0.2),
(104, 3, 3, 3, 1033, 0.5),
(104, 3, 3, 3, 1033, 1),
(104, 3, 3, 3, 1033, 2),
(104, 3, 3, 3, 1033, 4),
(104, 3, 3, 3, 1033, 8),
(104, 3, 3, 4, 1033, 0.05),
(104, 3, 3, 4, 1033, 0.1),
(104, 3, 3, 4, 1033, 0.2),
(104, 3, 3, 4, 1033, 0.5);

-- 105 Thickness h
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(105, 3, 3, 0, 1, 1, 0, 10000, 2, 1033, 2, 0),
(105, 3, 3, 1, 0, 2, 0, 1000, 2, 1033, 0.2, 0),
(105, 3, 3, 2, 0, 4, 0, 10, 2, 1033, 0.002, 0),
(105, 3, 3, 3, 0, 3, 0, 393.7, 2, 1033, 0.1, 0),
(105, 3, 3, 4, 0, 4, 0, 32.8083, 2, 1033, 0.01, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(105, 3, 3, 0, 1033, 2),
(105, 3, 3, 0, 1033, 5),
(105, 3, 3, 0, 1033, 10),
(105, 3, 3, 0, 1033, 20),
(105, 3, 3, 0, 1033, 50),
(105, 3, 3, 0, 1033, 100),
(105, 3, 3, 1, 1033, 0.2),
(105, 3, 3, 1, 1033, 0.5),
(105, 3, 3, 1, 1033, 1),
(105, 3, 3, 1, 1033, 2),
(105, 3, 3, 1, 1033, 5),
(105, 3, 3, 1, 1033, 10),
(105, 3, 3, 2, 1033, 0.002),
(105, 3, 3, 2, 1033, 0.005),
(105, 3, 3, 2, 1033, 0.01),
(105, 3, 3, 2, 1033, 0.02),
(105, 3, 3, 2, 1033, 0.05),
(105, 3, 3, 2, 1033, 0.1),
(105, 3, 3, 3, 1033, 0.1),
(105, 3, 3, 3, 1033, 0.2),
(105, 3, 3, 3, 1033, 0.5),
(105, 3, 3, 3, 1033, 1),
(105, 3, 3, 3, 1033, 2),
(105, 3, 3, 3, 1033, 4),
(105, 3, 3, 4, 1033, 0.01),
(105, 3, 3, 4, 1033, 0.02),
(105, 3, 3, 4, 1033, 0.05),
(105, 3, 3, 4, 1033, 0.1),
(105, 3, 3, 4, 1033, 0.2),
(105, 3, 3, 4, 1033, 0.5);

-- 106 Mass m1
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(106, 3, 4, 0, 1, 3, 0, 10000, 2, 1033, 0.1, 0),
(106, 3, 4, 1, 0, 1, 0, 10000000, 2, 1033, 100, 0),
(106, 3, 4, 2, 0, 3, 0, 22046.226, 2, 1033, 0.2, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(106, 3, 4, 0, 1033, 0.1),
(106, 3, 4, 0, 1033, 0.2),
(106, 3, 4, 0, 1033, 0.5),
(106, 3, 4, 0, 1033, 1),
(106, 3, 4, 0, 1033, 2),
(106, 3, 4, 0, 1033, 5),
(106, 3, 4, 1, 1033, 100),
(106, 3, 4, 1, 1033, 200),
(106, 3, 4, 1, 1033, 500),
(106, 3, 4, 1, 1033, 1000),
(106, 3, 4, 1, 1033, 2000),
(106, 3, 4, 1, 1033, 5000),
(106, 3, 4, 2, 1033, 0.2),
(106, 3, 4, 2, 1033, 0.5),
(106, 3, 4, 2, 1033, 1),
(106, 3, 4, 2, 1033, 2),
(106, 3, 4, 2, 1033, 5),
(106, 3, 4, 2, 1033, 10);

-- 107 Mass m2
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(107, 3, 4, 0, 1, 3, 0, 10000, 2, 1033, 0.05, 0),
(107, 3, 4, 1, 0, 1, 0, 10000000, 2, 1033, 50, 0),
(107, 3, 4, 2, 0, 3, 0, 22046.226, 2, 1033, 0.1, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(107, 3, 4, 0, 1033, 0.05),
(107, 3, 4, 0, 1033, 0.1),
(107, 3, 4, 0, 1033, 0.2),
(107, 3, 4, 0, 1033, 0.5),
(107, 3, 4, 0, 1033, 1),
(107, 3, 4, 1, 1033, 50),
(107, 3, 4, 1, 1033, 100),
(107, 3, 4, 1, 1033, 200),
(107, 3, 4, 1, 1033, 500),
(107, 3, 4, 1, 1033, 1000),
(107, 3, 4, 2, 1033, 0.1),
(107, 3, 4, 2, 1033, 0.2),
(107, 3, 4, 2, 1033, 0.5),
(107, 3, 4, 2, 1033, 1),
(107, 3, 4, 2, 1033, 2);

-- 108 Density p
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(108, 3, 20, 0, 1, 3, 0, 30, 2, 1033, 1, 0),
(108, 3, 20, 1, 0, 0, 0, 30000, 2, 1033, 1000, 0),
(108, 3, 20, 2, 0, 4, 0, 1.0838, 2, 1033, 0.0361, 0),
(108, 3, 20, 3, 0, 2, 0, 1872.83, 2, 1033, 62.43, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(108, 3, 20, 0, 1033, 1),
(108, 3, 20, 0, 1033, 2.7),
(108, 3, 20, 0, 1033, 7.1),
(108, 3, 20, 0, 1033, 7.85),
(108, 3, 20, 0, 1033, 8.9),
(108, 3, 20, 1, 1033, 1000),
(108, 3, 20, 1, 1033, 2700),
(108, 3, 20, 1, 1033, 7100),
(108, 3, 20, 1, 1033, 7850),
(108, 3, 20, 1, 1033, 8900),
(108, 3, 20, 2, 1033, 0.0361),
(108, 3, 20, 2, 1033, 0.0975),
(108, 3, 20, 2, 1033, 0.2565),
(108, 3, 20, 2, 1033, 0.2836),
(108, 3, 20, 2, 1033, 0.3215),
(108, 3, 20, 3, 1033, 62.43),
(108, 3, 20, 3, 1033, 168.56),
(108, 3, 20, 3, 1033, 443.24),
(108, 3, 20, 3, 1033, 490.06),
(108, 3, 20, 3, 1033, 555.61);

-- 109 Moment of inertia Ib
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(109, 3, 15, 0, 1, 6, 0, 1000, 2, 1033, 0.00001, 0),
(109, 3, 15, 1, 0, 3, 0, 10000000, 2, 1033, 0.1, 0),
(109, 3, 15, 2, 0, 0, 0, 10000000000, 2, 1033, 100, 0),
(109, 3, 15, 3, 0, 4, 0, 3417171.8982, 2, 1033, 0.05, 0),
(109, 3, 15, 4, 0, 5, 0, 23730.3604, 2, 1033, 0.0005, 0);
INSERT INTO CommonValue_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, LanId, NumPopData) VALUES
(109, 3, 15, 0, 1033, 0.00001),
(109, 3, 15, 0, 1033, 0.00005),
(109, 3, 15, 0, 1033, 0.0001),
(109, 3, 15, 0, 1033, 0.0005),
(109, 3, 15, 0, 1033, 0.001),
(109, 3, 15, 0, 1033, 0.005),
(109, 3, 15, 1, 1033, 0.1),
(109, 3, 15, 1, 1033, 0.5),
(109, 3, 15, 1, 1033, 1),
(109, 3, 15, 1, 1033, 5),
(109, 3, 15, 1, 1033, 10),
(109, 3, 15, 1, 1033, 50),
(109, 3, 15, 2, 1033, 100),
(109, 3, 15, 2, 1033, 500),
(109, 3, 15, 2, 1033, 1000),
(109, 3, 15, 2, 1033, 5000),
(109, 3, 15, 2, 1033, 10000),
(109, 3, 15, 2, 1033, 50000),
(109, 3, 15, 3, 1033, 0.05),
(109, 3, 15, 3, 1033, 0.1),
(109, 3, 15, 3, 1033, 0.5),
(109, 3, 15, 3, 1033, 1),
(109, 3, 15, 3, 1033, 5),
(109, 3, 15, 3, 1033, 10),
(109, 3, 15, 4, 1033, 0.0005),
(109, 3, 15, 4, 1033, 0.001),
(109, 3, 15, 4, 1033, 0.005),
(109, 3, 15, 4, 1033, 0.01),
(109, 3, 15, 4, 1033, 0.05),
(109, 3, 15, 4, 1033, 0.1);

-- 3110 Result mass
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(3110, 0, 4, 0, 1, 3, 0, 1000000, 3, 1033, 0, 1),
(3110, 0, 4, 1, 0, 1, 0, 1000000000, 3, 1033, 0, 1),
(3110, 0, 4, 2, 0, 3, 0, 2204622.621, 3, 1033, 0, 1);

-- 3111 Result moment of inertia
INSERT INTO ParaInfo_Moment (ParaId, SeriesID, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum, ParaType) VALUES
(3111, 0, 15, 0, 1, 6, 0, 1000000, 3, 1033, 0, 1),
(3111, 0, 15, 1, 0, 3, 0, 10000000000, 3, 1033, 0, 1),
(3111, 0, 15, 2, 0, 0, 0, 10000000000000, 3, 1033, 0, 1),
(3111, 0, 15, 3, 0, 4, 0, 3417171898.2093, 3, 1033, 0, 1),
(3111, 0, 15, 4, 0, 5, 0, 23730360.40423, 3, 1033, 0, 1);

INSERT INTO UnitSchemeDetail_Moment (SchemeID, ItemID, SeriesID, UnitCategoryID, SubUnitCategoryID) VALUES
(1, 10, 3, 3, 0),
(1, 3110, 3, 4, 0),
(1, 3111, 3, 15, 0),
(2, 10, 3, 3, 3),
(2, 3110, 3, 4, 2),
(2, 3111, 3, 15, 3);
