-- Parameters of the screens: one row per parameter and offered unit, with the decimals shown,
-- the accepted range and the default value in that unit. ParaType 0: suggested values in
-- CommonValue for every unit; 1: none.

-- 100 Stroke
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(100, 3, 0, 1, 1, 1, 3000, 1033, 100, 0),
(100, 3, 1, 0, 2, 0.1, 300, 1033, 10, 0),
(100, 3, 3, 0, 2, 0.04, 118.11, 1033, 4, 0);

-- 101 Intermediate stop start position
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(101, 3, 0, 1, 1, 0, 3000, 1033, 50, 0),
(101, 3, 1, 0, 2, 0, 300, 1033, 5, 0),
(101, 3, 3, 0, 2, 0, 118.11, 1033, 2, 0);

-- 102 Sensor delay time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(102, 5, 0, 1, 3, 0, 10, 1033, 0.01, 0),
(102, 5, 1, 0, 1, 0, 10000, 1033, 10, 0);

-- 103 Overrun
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(103, 3, 0, 1, 2, -100000, 100000, 1033, 0, 1),
(103, 3, 3, 0, 3, -3937.007, 3937.007, 1033, 0, 1);

-- 104 Rebounding
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(104, 3, 0, 1, 2, -100000, 100000, 1033, 0, 1),
(104, 3, 3, 0, 3, -3937.007, 3937.007, 1033, 0, 1);

-- 105 Stop position
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(105, 3, 0, 1, 2, -100000, 100000, 1033, 0, 1),
(105, 3, 3, 0, 3, -3937.007, 3937.007, 1033, 0, 1);

-- 106 Pressure R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(106, 1, 0, 1, 3, 0, 10, 1033, 0, 1),
(106, 1, 1, 0, 1, 0, 10000, 1033, 0, 1),
(106, 1, 2, 0, 3, 0, 100, 1033, 0, 1),
(106, 1, 3, 0, 3, 0, 101.971, 1033, 0, 1),
(106, 1, 4, 0, 2, 0, 1450.37, 1033, 0, 1);

-- 107 Pressure L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(107, 1, 0, 1, 3, 0, 10, 1033, 0, 1),
(107, 1, 1, 0, 1, 0, 10000, 1033, 0, 1),
(107, 1, 2, 0, 3, 0, 100, 1033, 0, 1),
(107, 1, 3, 0, 3, 0, 101.971, 1033, 0, 1),
(107, 1, 4, 0, 2, 0, 1450.37, 1033, 0, 1);

-- 108 Advised regulator pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(108, 1, 0, 1, 3, 0, 10, 1033, 0, 1),
(108, 1, 1, 0, 1, 0, 10000, 1033, 0, 1),
(108, 1, 2, 0, 3, 0, 100, 1033, 0, 1),
(108, 1, 3, 0, 3, 0, 101.971, 1033, 0, 1),
(108, 1, 4, 0, 2, 0, 1450.37, 1033, 0, 1);

-- 110 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(110, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(110, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(110, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(110, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(110, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 112 Regulated pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(112, 1, 0, 1, 2, 0.05, 1, 1033, 0.3, 0),
(112, 1, 1, 0, 0, 50, 1000, 1033, 300, 0),
(112, 1, 2, 0, 2, 0.5, 10, 1033, 3, 0),
(112, 1, 3, 0, 2, 0.51, 10.19, 1033, 3, 0),
(112, 1, 4, 0, 1, 7.3, 145, 1033, 45, 0);

-- 113 Sonic conductance R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(113, 99, 3, 1, 2, 0.01, 100, 1033, 1, 0);

-- 114 Sonic conductance L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(114, 99, 3, 1, 2, 0.01, 100, 1033, 1, 0);

-- 115 Stroke (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(115, 3, 0, 1, 1, 1, 3000, 1033, 100, 1),
(115, 3, 1, 0, 2, 0.1, 300, 1033, 10, 1),
(115, 3, 3, 0, 2, 0.04, 118.11, 1033, 4, 1);

-- 116 Supply pressure (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(116, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 1),
(116, 1, 1, 0, 0, 50, 1000, 1033, 500, 1),
(116, 1, 2, 0, 2, 0.5, 10, 1033, 5, 1),
(116, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 1),
(116, 1, 4, 0, 1, 7.3, 145, 1033, 70, 1);

-- 117 Ambient temperature (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(117, 6, 0, 1, 1, -10, 60, 1033, 20, 1),
(117, 6, 1, 0, 1, 14, 140, 1033, 68, 1);

-- 118 Load mass (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(118, 4, 0, 1, 2, 0, 5000, 1033, 5, 1),
(118, 4, 1, 0, 0, 0, 5000000, 1033, 5000, 1),
(118, 4, 2, 0, 2, 0, 11023.11, 1033, 10, 1);

-- 119 Load force (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(119, 2, 0, 1, 1, 0, 50000, 1033, 0, 1),
(119, 2, 1, 0, 3, 0, 50, 1033, 0, 1),
(119, 2, 2, 0, 2, 0, 5098.58, 1033, 0, 1),
(119, 2, 3, 0, 2, 0, 11240.44, 1033, 0, 1);

-- 120 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(120, 6, 0, 1, 1, -10, 60, 1033, 20, 0),
(120, 6, 1, 0, 1, 14, 140, 1033, 68, 0);

-- 121 Mounting angle (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(121, 9, 0, 1, 0, -90, 90, 1033, 0, 1);

-- 122 Start position (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(122, 3, 0, 1, 1, 0, 3000, 1033, 50, 1),
(122, 3, 1, 0, 2, 0, 300, 1033, 5, 1),
(122, 3, 3, 0, 2, 0, 118.11, 1033, 2, 1);

-- 123 Sensor delay time (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(123, 5, 0, 1, 3, 0, 10, 1033, 0.01, 1),
(123, 5, 1, 0, 1, 0, 10000, 1033, 10, 1);

-- 124 Regulated pressure (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(124, 1, 0, 1, 2, 0.05, 1, 1033, 0.3, 1),
(124, 1, 1, 0, 0, 50, 1000, 1033, 300, 1),
(124, 1, 2, 0, 2, 0.5, 10, 1033, 3, 1),
(124, 1, 3, 0, 2, 0.51, 10.19, 1033, 3, 1),
(124, 1, 4, 0, 1, 7.3, 145, 1033, 45, 1);

-- 125 Sonic conductance R (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(125, 99, 3, 1, 2, 0.01, 100, 1033, 1, 1);

-- 126 Sonic conductance L (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(126, 99, 3, 1, 2, 0.01, 100, 1033, 1, 1);

-- 127 Piping length R (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(127, 3, 0, 0, 0, 10, 100000, 1033, 1000, 1),
(127, 3, 2, 1, 2, 0.01, 100, 1033, 1, 1),
(127, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 1);

-- 128 Piping length L (display)
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(128, 3, 0, 0, 0, 10, 100000, 1033, 1000, 1),
(128, 3, 2, 1, 2, 0.01, 100, 1033, 1, 1),
(128, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 1);

-- 130 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(130, 4, 0, 1, 2, 0, 5000, 1033, 5, 0),
(130, 4, 1, 0, 0, 0, 5000000, 1033, 5000, 0),
(130, 4, 2, 0, 2, 0, 11023.11, 1033, 10, 0);

-- 131 Critical pressure ratio R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(131, 99, 0, 1, 2, 0, 0.99, 1033, 0.3, 0);

-- 132 Critical pressure ratio L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(132, 99, 0, 1, 2, 0, 0.99, 1033, 0.3, 0);

-- 135 Average angular velocity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(135, 13, 0, 1, 1, 0.1, 36000, 1033, 90, 0),
(135, 13, 1, 0, 3, 0.002, 628.318, 1033, 1.571, 0),
(135, 13, 2, 0, 2, 0.02, 6000, 1033, 15, 0);

-- 140 Load force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(140, 2, 0, 1, 1, 0, 50000, 1033, 0, 0),
(140, 2, 1, 0, 3, 0, 50, 1033, 0, 0),
(140, 2, 2, 0, 2, 0, 5098.58, 1033, 0, 0),
(140, 2, 3, 0, 2, 0, 11240.44, 1033, 0, 0);

-- 150 Mounting angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(150, 9, 0, 1, 0, -90, 90, 1033, 0, 0);

-- 151 Load factor
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(151, 99, 0, 1, 2, 0.01, 1, 1033, 0.5, 0);

-- 152 Friction coefficient
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(152, 99, 0, 1, 2, 0, 1, 1033, 0, 0);

-- 160 Full stroke time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(160, 5, 0, 1, 2, 0.01, 100, 1033, 1, 0),
(160, 5, 1, 0, 0, 10, 100000, 1033, 1000, 0);

-- 170 Tube length R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(170, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(170, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(170, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 180 Tube length L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(180, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(180, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(180, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 190 Speed controller distance R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(190, 3, 0, 0, 0, 0, 100000, 1033, 500, 0),
(190, 3, 2, 1, 2, 0, 100, 1033, 0.5, 0),
(190, 3, 4, 0, 2, 0, 328.08, 1033, 1.5, 0);

-- 200 Speed controller distance L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(200, 3, 0, 0, 0, 0, 100000, 1033, 500, 0),
(200, 3, 2, 1, 2, 0, 100, 1033, 0.5, 0),
(200, 3, 4, 0, 2, 0, 328.08, 1033, 1.5, 0);

-- 220 Full stroke time result
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(220, 5, 0, 1, 3, 0, 100000, 1033, 0, 1),
(220, 5, 1, 0, 1, 0, 100000000, 1033, 0, 1);

-- 230 Start-up time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(230, 5, 0, 1, 3, 0, 100000, 1033, 0, 1),
(230, 5, 1, 0, 1, 0, 100000000, 1033, 0, 1);

-- 235 90% force time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(235, 5, 0, 1, 3, 0, 100000, 1033, 0, 1),
(235, 5, 1, 0, 1, 0, 100000000, 1033, 0, 1);

-- 240 Mean velocity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(240, 7, 0, 1, 1, 0, 1000000, 1033, 0, 1),
(240, 7, 1, 0, 3, 0, 1000, 1033, 0, 1),
(240, 7, 2, 0, 2, 0, 39370.07, 1033, 0, 1),
(240, 7, 3, 0, 3, 0, 3280.839, 1033, 0, 1);

-- 250 Maximum velocity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(250, 7, 0, 1, 1, 0, 1000000, 1033, 0, 1),
(250, 7, 1, 0, 3, 0, 1000, 1033, 0, 1),
(250, 7, 2, 0, 2, 0, 39370.07, 1033, 0, 1),
(250, 7, 3, 0, 3, 0, 3280.839, 1033, 0, 1);

-- 260 Stroke-end velocity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(260, 7, 0, 1, 1, 0, 1000000, 1033, 0, 1),
(260, 7, 1, 0, 3, 0, 1000, 1033, 0, 1),
(260, 7, 2, 0, 2, 0, 39370.07, 1033, 0, 1),
(260, 7, 3, 0, 3, 0, 3280.839, 1033, 0, 1);

-- 270 Maximum acceleration
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(270, 8, 0, 1, 2, 0, 100000, 1033, 0, 1),
(270, 8, 1, 0, 3, 0, 10197.162, 1033, 0, 1),
(270, 8, 2, 0, 2, 0, 328083.98, 1033, 0, 1);

-- 280 Maximum pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(280, 1, 0, 1, 3, 0, 10, 1033, 0, 1),
(280, 1, 1, 0, 1, 0, 10000, 1033, 0, 1),
(280, 1, 2, 0, 3, 0, 100, 1033, 0, 1),
(280, 1, 3, 0, 3, 0, 101.971, 1033, 0, 1),
(280, 1, 4, 0, 2, 0, 1450.37, 1033, 0, 1);

-- 290 Air consumption per cycle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(290, 10, 0, 1, 3, 0, 1000000, 1033, 0, 1),
(290, 10, 1, 0, 3, 0, 1000000, 1033, 0, 1),
(290, 10, 2, 0, 4, 0, 35314.6667, 1033, 0, 1);

-- 300 Required air flow
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(300, 11, 0, 1, 2, 0, 10000000, 1033, 0, 1),
(300, 11, 1, 0, 2, 0, 10000000, 1033, 0, 1),
(300, 11, 2, 0, 3, 0, 353146.667, 1033, 0, 1);

-- 310 Chart time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(310, 5, 0, 1, 1, 0, 100000, 1033, 0, 1);

-- 320 Chart displacement
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(320, 3, 0, 1, 0, 0, 100000, 1033, 0, 1);

-- 330 Chart velocity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(330, 7, 0, 1, 0, 0, 1000000, 1033, 0, 1);

-- 340 Chart acceleration
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(340, 8, 0, 1, 0, 0, 100000, 1033, 0, 1);

-- 350 Chart pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(350, 1, 0, 1, 1, 0, 10, 1033, 0, 1);

-- 360 Opening
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(360, 99, 1, 1, 0, 1, 100, 1033, 100, 0);

-- 401 Absolute humidity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(401, 12, 0, 0, 5, 0, 0.05, 1033, 0.01, 0),
(401, 12, 1, 1, 2, 0, 50, 1033, 10, 0);

-- 402 Relative humidity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(402, 99, 1, 1, 0, 0, 100, 1033, 60, 0);

-- 403 Atmospheric dew point
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(403, 6, 0, 1, 1, -60, 60, 1033, 15, 0),
(403, 6, 1, 0, 1, -76, 140, 1033, 59, 0);

-- 404 Pressure dew point
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(404, 6, 0, 1, 1, -60, 60, 1033, 3, 0),
(404, 6, 1, 0, 1, -76, 140, 1033, 37.4, 0);

-- 405 Pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(405, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(405, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(405, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(405, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(405, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 407 Cushion energy
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(407, 18, 0, 1, 3, 0, 1000000, 1033, 0, 1),
(407, 18, 1, 0, 4, 0, 101971.6212, 1033, 0, 1),
(407, 18, 2, 0, 3, 0, 737562.149, 1033, 0, 1),
(407, 18, 3, 0, 2, 0, 8850745.79, 1033, 0, 1);

-- 408 Allowable energy
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(408, 18, 0, 1, 3, 0, 1000000, 1033, 0, 1),
(408, 18, 1, 0, 4, 0, 101971.6212, 1033, 0, 1),
(408, 18, 2, 0, 3, 0, 737562.149, 1033, 0, 1),
(408, 18, 3, 0, 2, 0, 8850745.79, 1033, 0, 1);

-- 410 Rotation angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(410, 9, 0, 1, 1, 0, 360, 1033, 90, 0);

-- 412 Full rotation time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(412, 5, 0, 1, 3, 0.01, 100, 1033, 1, 0),
(412, 5, 1, 0, 0, 10, 100000, 1033, 1000, 0);

-- 413 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(413, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(413, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(413, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(413, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(413, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 414 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(414, 6, 0, 1, 0, 0, 60, 1033, 20, 0),
(414, 6, 1, 0, 0, 32, 140, 1033, 68, 0);

-- 419 Installation angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(419, 9, 0, 1, 0, -90, 90, 1033, 0, 0);

-- 420 Moment of inertia
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(420, 15, 0, 1, 6, 0, 10000, 1033, 0.001, 0),
(420, 15, 1, 0, 3, 0, 100000000, 1033, 10, 0),
(420, 15, 2, 0, 0, 0, 100000000000, 1033, 10000, 0),
(420, 15, 3, 0, 4, 0, 34171718.982, 1033, 3.4172, 0),
(420, 15, 4, 0, 5, 0, 237303.60404, 1033, 0.02373, 0);

-- 421 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(421, 4, 0, 1, 2, 0, 5000, 1033, 1, 0),
(421, 4, 1, 0, 0, 0, 5000000, 1033, 1000, 0),
(421, 4, 2, 0, 2, 0, 11023.11, 1033, 2, 0);

-- 422 Friction factor
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(422, 99, 0, 1, 2, 0, 1, 1033, 0.1, 0);

-- 423 Distance La
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(423, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(423, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(423, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 424 Distance Lb
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(424, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(424, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(424, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 425 Start angle of the part
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(425, 9, 0, 1, 1, -180, 180, 1033, 0, 0);

-- 427 Distance to force L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(427, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(427, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(427, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 428 Outside force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(428, 2, 0, 1, 1, 0, 50000, 1033, 100, 0),
(428, 2, 1, 0, 3, 0, 50, 1033, 0.1, 0),
(428, 2, 2, 0, 2, 0, 5098.58, 1033, 10, 0),
(428, 2, 3, 0, 2, 0, 11240.44, 1033, 20, 0);

-- 429 Moving mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(429, 4, 0, 1, 2, 0, 5000, 1033, 1, 0),
(429, 4, 1, 0, 0, 0, 5000000, 1033, 1000, 0),
(429, 4, 2, 0, 2, 0, 11023.11, 1033, 2, 0);

-- 431 Safety rate
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(431, 99, 0, 1, 1, 1, 10, 1033, 2, 0);

-- 433 Resistive torque
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(433, 17, 0, 1, 2, 0, 100000, 1033, 0, 0),
(433, 17, 1, 0, 3, 0, 10197.162, 1033, 0, 0),
(433, 17, 2, 0, 1, 0, 1019716.2, 1033, 0, 0),
(433, 17, 3, 0, 1, 0, 885074.5, 1033, 0, 0),
(433, 17, 4, 0, 2, 0, 73756.21, 1033, 0, 0);

-- 434 Safety rate of resistive torque
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(434, 99, 0, 1, 1, 1, 10, 1033, 2, 0);

-- 510 Equivalent mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(510, 4, 0, 1, 2, 0, 1000000, 1033, 0, 1),
(510, 4, 2, 0, 2, 0, 2204622.62, 1033, 0, 1);

-- 520 Stroke absorption
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(520, 3, 0, 1, 2, 0, 100000, 1033, 0, 1),
(520, 3, 3, 0, 3, 0, 3937.007, 1033, 0, 1);

-- 530 Impact velocity range
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(530, 7, 0, 0, 0, 0, 1000000, 1033, 0, 1),
(530, 7, 1, 1, 2, 0, 1000, 1033, 0, 1),
(530, 7, 2, 0, 1, 0, 39370, 1033, 0, 1),
(530, 7, 3, 0, 2, 0, 3280.83, 1033, 0, 1);

-- 540 Force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(540, 2, 0, 1, 1, 0, 1000000, 1033, 0, 1),
(540, 2, 2, 0, 2, 0, 101971.62, 1033, 0, 1),
(540, 2, 3, 0, 2, 0, 224808.94, 1033, 0, 1);

-- 550 Weight
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(550, 4, 0, 0, 3, 0, 1000, 1033, 0, 1),
(550, 4, 1, 1, 0, 0, 1000000, 1033, 0, 1),
(550, 4, 2, 0, 3, 0, 2204.622, 1033, 0, 1);

-- 560 Temperature range
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(560, 6, 0, 1, 0, -100, 300, 1033, 0, 1),
(560, 6, 1, 0, 0, -148, 572, 1033, 32, 1);

-- 600 Stroke
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(600, 3, 0, 1, 1, 1, 3000, 1033, 100, 0),
(600, 3, 1, 0, 2, 0.1, 300, 1033, 10, 0),
(600, 3, 3, 0, 2, 0.04, 118.11, 1033, 4, 0);

-- 601 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(601, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(601, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(601, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(601, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(601, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 602 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(602, 6, 0, 1, 1, -10, 60, 1033, 20, 0),
(602, 6, 1, 0, 1, 14, 140, 1033, 68, 0);

-- 603 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(603, 4, 0, 1, 2, 0, 5000, 1033, 5, 0),
(603, 4, 1, 0, 0, 0, 5000000, 1033, 5000, 0),
(603, 4, 2, 0, 2, 0, 11023.11, 1033, 10, 0);

-- 604 Load force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(604, 2, 0, 1, 1, 0, 50000, 1033, 0, 0),
(604, 2, 1, 0, 3, 0, 50, 1033, 0, 0),
(604, 2, 2, 0, 2, 0, 5098.58, 1033, 0, 0),
(604, 2, 3, 0, 2, 0, 11240.44, 1033, 0, 0);

-- 605 Mounting angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(605, 9, 0, 1, 0, -90, 90, 1033, 0, 0);

-- 606 Friction coefficient
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(606, 99, 0, 1, 2, 0, 1, 1033, 0, 0);

-- 607 Piping length R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(607, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(607, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(607, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 608 Piping length L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(608, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(608, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(608, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 620 Stroke
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(620, 3, 0, 1, 1, 1, 3000, 1033, 100, 0),
(620, 3, 1, 0, 2, 0.1, 300, 1033, 10, 0),
(620, 3, 3, 0, 2, 0.04, 118.11, 1033, 4, 0);

-- 621 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(621, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(621, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(621, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(621, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(621, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 622 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(622, 6, 0, 1, 1, -10, 60, 1033, 20, 0),
(622, 6, 1, 0, 1, 14, 140, 1033, 68, 0);

-- 623 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(623, 4, 0, 1, 2, 0, 5000, 1033, 5, 0),
(623, 4, 1, 0, 0, 0, 5000000, 1033, 5000, 0),
(623, 4, 2, 0, 2, 0, 11023.11, 1033, 10, 0);

-- 624 Load force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(624, 2, 0, 1, 1, 0, 50000, 1033, 0, 0),
(624, 2, 1, 0, 3, 0, 50, 1033, 0, 0),
(624, 2, 2, 0, 2, 0, 5098.58, 1033, 0, 0),
(624, 2, 3, 0, 2, 0, 11240.44, 1033, 0, 0);

-- 625 Mounting angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(625, 9, 0, 1, 0, -90, 90, 1033, 0, 0);

-- 626 Friction coefficient
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(626, 99, 0, 1, 2, 0, 1, 1033, 0, 0);

-- 627 Tube length R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(627, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(627, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(627, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 628 Tube length L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(628, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(628, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(628, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 630 Stroke
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(630, 3, 0, 1, 1, 1, 3000, 1033, 100, 0),
(630, 3, 1, 0, 2, 0.1, 300, 1033, 10, 0),
(630, 3, 3, 0, 2, 0.04, 118.11, 1033, 4, 0);

-- 631 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(631, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(631, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(631, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(631, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(631, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 632 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(632, 6, 0, 1, 1, -10, 60, 1033, 20, 0),
(632, 6, 1, 0, 1, 14, 140, 1033, 68, 0);

-- 633 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(633, 4, 0, 1, 2, 0, 5000, 1033, 5, 0),
(633, 4, 1, 0, 0, 0, 5000000, 1033, 5000, 0),
(633, 4, 2, 0, 2, 0, 11023.11, 1033, 10, 0);

-- 634 Load force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(634, 2, 0, 1, 1, 0, 50000, 1033, 0, 0),
(634, 2, 1, 0, 3, 0, 50, 1033, 0, 0),
(634, 2, 2, 0, 2, 0, 5098.58, 1033, 0, 0),
(634, 2, 3, 0, 2, 0, 11240.44, 1033, 0, 0);

-- 635 Mounting angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(635, 9, 0, 1, 0, -90, 90, 1033, 0, 0);

-- 636 Friction coefficient
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(636, 99, 0, 1, 2, 0, 1, 1033, 0, 0);

-- 637 Tube length R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(637, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(637, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(637, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 638 Tube length L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(638, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(638, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(638, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 640 Stroke
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(640, 3, 0, 1, 1, 1, 3000, 1033, 100, 0),
(640, 3, 1, 0, 2, 0.1, 300, 1033, 10, 0),
(640, 3, 3, 0, 2, 0.04, 118.11, 1033, 4, 0);

-- 641 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(641, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(641, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(641, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(641, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(641, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 642 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(642, 6, 0, 1, 1, -10, 60, 1033, 20, 0),
(642, 6, 1, 0, 1, 14, 140, 1033, 68, 0);

-- 643 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(643, 4, 0, 1, 2, 0, 5000, 1033, 5, 0),
(643, 4, 1, 0, 0, 0, 5000000, 1033, 5000, 0),
(643, 4, 2, 0, 2, 0, 11023.11, 1033, 10, 0);

-- 644 Load force
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(644, 2, 0, 1, 1, 0, 50000, 1033, 0, 0),
(644, 2, 1, 0, 3, 0, 50, 1033, 0, 0),
(644, 2, 2, 0, 2, 0, 5098.58, 1033, 0, 0),
(644, 2, 3, 0, 2, 0, 11240.44, 1033, 0, 0);

-- 645 Mounting angle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(645, 9, 0, 1, 0, -90, 90, 1033, 0, 0);

-- 646 Load factor
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(646, 99, 0, 1, 2, 0.01, 1, 1033, 0.5, 0);

-- 647 Friction coefficient
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(647, 99, 0, 1, 2, 0, 1, 1033, 0, 0);

-- 648 Full stroke time
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(648, 5, 0, 1, 2, 0.01, 100, 1033, 1, 0),
(648, 5, 1, 0, 0, 10, 100000, 1033, 1000, 0);

-- 649 Tube length R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(649, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(649, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(649, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 650 Tube length L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(650, 3, 0, 0, 0, 10, 100000, 1033, 1000, 0),
(650, 3, 2, 1, 2, 0.01, 100, 1033, 1, 0),
(650, 3, 4, 0, 2, 0.04, 328.08, 1033, 3, 0);

-- 651 Speed controller distance R
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(651, 3, 0, 0, 0, 0, 100000, 1033, 500, 0),
(651, 3, 2, 1, 2, 0, 100, 1033, 0.5, 0),
(651, 3, 4, 0, 2, 0, 328.08, 1033, 1.5, 0);

-- 652 Speed controller distance L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(652, 3, 0, 0, 0, 0, 100000, 1033, 500, 0),
(652, 3, 2, 1, 2, 0, 100, 1033, 0.5, 0),
(652, 3, 4, 0, 2, 0, 328.08, 1033, 1.5, 0);

-- 3026 Circuit air consumption per cycle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(3026, 10, 0, 1, 3, 0, 1000000, 1033, 0, 1),
(3026, 10, 1, 0, 3, 0, 1000000, 1033, 0, 1),
(3026, 10, 2, 0, 4, 0, 35314.6667, 1033, 0, 1);

-- 3027 Circuit required air flow
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(3027, 11, 0, 1, 2, 0, 10000000, 1033, 0, 1),
(3027, 11, 1, 0, 2, 0, 10000000, 1033, 0, 1),
(3027, 11, 2, 0, 3, 0, 353146.667, 1033, 0, 1);

-- 4001 Load mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4001, 4, 0, 1, 2, 0.01, 5000, 1033, 10, 0),
(4001, 4, 1, 0, 0, 10, 5000000, 1033, 10000, 0),
(4001, 4, 2, 0, 2, 0.03, 11023.11, 1033, 20, 0);

-- 4002 Other mass
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4002, 4, 0, 1, 2, 0, 5000, 1033, 1, 0),
(4002, 4, 1, 0, 0, 0, 5000000, 1033, 1000, 0),
(4002, 4, 2, 0, 2, 0, 11023.11, 1033, 2, 0);

-- 4003 Load rotation radius L1
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4003, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4003, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4003, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4004 Thrust acting radius L2
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4004, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4004, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4004, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4005 Supply pressure
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4005, 1, 0, 1, 2, 0.05, 1, 1033, 0.5, 0),
(4005, 1, 1, 0, 0, 50, 1000, 1033, 500, 0),
(4005, 1, 2, 0, 2, 0.5, 10, 1033, 5, 0),
(4005, 1, 3, 0, 2, 0.51, 10.19, 1033, 5, 0),
(4005, 1, 4, 0, 1, 7.3, 145, 1033, 70, 0);

-- 4006 Piston area
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4006, 16, 0, 1, 2, 0, 10000000, 1033, 0, 1),
(4006, 16, 1, 0, 4, 0, 100000, 1033, 0, 1),
(4006, 16, 2, 0, 4, 0, 15500.031, 1033, 0, 1);

-- 4007 Tube size
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4007, 3, 0, 1, 1, 1, 500, 1033, 32, 0);

-- 4008 Rod size
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4008, 3, 0, 1, 1, 0, 200, 1033, 12, 0);

-- 4009 Motor output
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4009, 14, 0, 1, 1, 0, 100000, 1033, 100, 0),
(4009, 14, 1, 0, 3, 0, 100, 1033, 0.1, 0),
(4009, 14, 2, 0, 3, 0, 134.102, 1033, 0.134, 0);

-- 4010 Motor torque
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4010, 17, 0, 1, 2, 0, 100000, 1033, 1, 0),
(4010, 17, 1, 0, 3, 0, 10197.162, 1033, 0.1, 0),
(4010, 17, 2, 0, 1, 0, 1019716.2, 1033, 10, 0),
(4010, 17, 3, 0, 1, 0, 885074.5, 1033, 10, 0),
(4010, 17, 4, 0, 2, 0, 73756.21, 1033, 1, 0);

-- 4011 Thrust
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4011, 2, 0, 1, 1, 0, 100000, 1033, 100, 0),
(4011, 2, 1, 0, 3, 0, 100, 1033, 0.1, 0),
(4011, 2, 2, 0, 2, 0, 10197.16, 1033, 10, 0),
(4011, 2, 3, 0, 2, 0, 22480.89, 1033, 20, 0);

-- 4012 Drop height
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4012, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4012, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4012, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4013 Load angle a
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4013, 9, 0, 1, 1, 0, 90, 1033, 0, 0);

-- 4014 Rotation plane angle b, mounting angle a
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4014, 9, 0, 1, 1, -90, 90, 1033, 0, 0);

-- 4015 Impact velocity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4015, 7, 0, 0, 0, 10, 10000, 1033, 1000, 0),
(4015, 7, 1, 1, 3, 0.01, 10, 1033, 1, 0),
(4015, 7, 2, 0, 2, 0.4, 393.7, 1033, 40, 0),
(4015, 7, 3, 0, 2, 0.04, 32.8, 1033, 3, 0);

-- 4017 Friction factor
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4017, 99, 0, 1, 2, 0, 1, 1033, 0.1, 0);

-- 4018 Mounting distance from rotation axis L3
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4018, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4018, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4018, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4019 Mounting angle c
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4019, 9, 0, 1, 1, -90, 90, 1033, 0, 0);

-- 4023 Quantity
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4023, 99, 2, 1, 0, 1, 100, 1033, 1, 0);

-- 4024 Operating cycle
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4024, 19, 0, 1, 1, 0.1, 1000, 1033, 30, 0),
(4024, 19, 1, 0, 0, 6, 60000, 1033, 1800, 0),
(4024, 19, 2, 0, 3, 0.002, 16.666, 1033, 0.5, 0);

-- 4025 Ambient temperature
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4025, 6, 0, 1, 1, -10, 80, 1033, 20, 0),
(4025, 6, 1, 0, 1, 14, 176, 1033, 68, 0);

-- 4026 Torque
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4026, 17, 0, 1, 2, 0, 100000, 1033, 1, 0),
(4026, 17, 1, 0, 3, 0, 10197.162, 1033, 0.1, 0),
(4026, 17, 2, 0, 1, 0, 1019716.2, 1033, 10, 0),
(4026, 17, 3, 0, 1, 0, 885074.5, 1033, 10, 0),
(4026, 17, 4, 0, 2, 0, 73756.21, 1033, 1, 0);

-- 4028 Moment length L
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4028, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4028, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4028, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4029 Moment height h
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4029, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(4029, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(4029, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 4030 Moment width b
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4030, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(4030, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(4030, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 4031 Moment diameter d1
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4031, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(4031, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(4031, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 4032 Moment diameter d2
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4032, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4032, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4032, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4033 Moment radius r
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4033, 3, 0, 1, 1, 0, 10000, 1033, 100, 0),
(4033, 3, 1, 0, 2, 0, 1000, 1033, 10, 0),
(4033, 3, 3, 0, 2, 0, 393.7, 1033, 4, 0);

-- 4034 Moment angle alp
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4034, 9, 0, 1, 1, 1, 360, 1033, 90, 0);

-- 4035 Moment length c
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4035, 3, 0, 1, 1, 0, 10000, 1033, 50, 0),
(4035, 3, 1, 0, 2, 0, 1000, 1033, 5, 0),
(4035, 3, 3, 0, 2, 0, 393.7, 1033, 2, 0);

-- 4036 Moment diameter D
INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, InputMin, InputMax, LanId, DefNum, ParaType) VALUES
(4036, 3, 0, 1, 1, 0, 10000, 1033, 200, 0),
(4036, 3, 1, 0, 2, 0, 1000, 1033, 20, 0),
(4036, 3, 3, 0, 2, 0, 393.7, 1033, 8, 0);
