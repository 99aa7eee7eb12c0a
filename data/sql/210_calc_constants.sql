-- Calculation constants: the one row of M_Calcbasepara.
-- Written by hand. Units: SI unless said; "path values" in the catalogue are sonic
-- conductances C in dm3/(s.bar) with their critical pressure ratios b.

INSERT INTO M_Calcbasepara (
  ID,
  -- Cylinder calculation: time frame and time step --------------------------------------
  time_max,   -- 10 s: longest simulated time. Our slowest useful case (XR2 40 x 1500 mm on a
              --   throttled meter-out line) ends well inside it; a run that gets there reports
              --   "stroke end not reached" instead of looping on.
  K_time,     -- 1.5: after the stroke end the output run goes on to 1.5 x the stroke-end time, long
              --   enough for the driving chamber to reach 90 % force on every catalogue cylinder.
  E_time,     -- 1.0: results are reported in seconds (no time scaling).
  dt0,        -- 1e-5 s: start step of the adaptive step of the cylinder library, and the step of
              --   the circuit library, which takes it in the sub-steps the circuit needs (N sub-steps
              --   for M steps, N / M in hundredths, at most 100; libs/sirq/src/Stepcal.h).
              --   1e-5 s keeps the explicit scheme stable everywhere: a 0.1 m tube segment is
              --   crossed by sound in about 3e-4 s and the smallest dead volume (XD2 bore 10,
              --   0.5 cm3 behind a 0.25 conductance) fills in about 1e-3 s. It is not accurate
              --   everywhere, and the circuit tells where not;
              --   each bound gives the largest step it allows:
              --   - air spring: a chamber at the supply pressure closed in its volume at the stroke
              --     end (dead volume and the port tube's first cell) is a spring p A^2 / V on the
              --     moving mass; its phase may turn by 4.5e-3 rad a step (a cushion chamber's by
              --     7e-3 rad): light loads on big bores at high pressure;
              --   - junctions: the two cells of a tube-into-tube junction fill through its
              --     restriction by at most 1.4 a step, over the square of the junctions on the
              --     longest path from a cylinder to the valve plus one (a chain of branch points
              --     carries a junction's error on from branch point to branch point, and its last
              --     cylinders reach their ends at the wrong speed; the error grows faster than the
              --     chain's depth);
              --   - short chain tubes: a pressure wave (sound plus the flow-speed bound) crosses
              --     the shortest tube past a junction by at most 0.11 a step, over the junctions
              --     on the path plus one;
              --   - segments: a wave crosses at most half a segment a step.
              --   The speed tracker and the trend records take the sub-steps that end a step, so
              --   the end speed and the trend are judged over the same time whatever the sub-steps.
              --   The step study (benchmarks/step_study, table in the README) compares 77
              --   circuits (bores 10-100 mm, tubes 0.1-10 m, 0.1-0.9 MPa, loads, cushions, speed
              --   controllers, manifolds of 1-20 stations, type-1 branches of 2-10, type-2 chains
              --   of 2-10) with dt0 in ten sub-steps: at their own sub-steps every time is within
              --   0.2 %, every maximum and end speed within 0.5 % and every trend within 2e-3 of
              --   its range as a curve (figures in the README). Undivided, chains of eight and
              --   more are up to 3.6 % off in speeds and a 63 mm chain 1.0 % in times.
              --   The cylinder library only starts its adaptive step here: every step from 1e-6
              --   to 2e-4 s gives it the same stroke times.
  DDTT,       -- 2: chamber, cushion and second-chamber junctions solved as three volumes in sequence;
              --   as stable as the basic models with their step bounds, at a fraction of the steps.
  MI,         -- 0: tubes are divided into segments (1 would lump every tube into one).
  Ig,         -- 0: the fitting settings below are used as they stand.
  Ip,         -- 1: apply the pressure limits after every step (keeps chambers between the
              --   atmosphere and the supply when a step overshoots).
  isDDTT,     -- 1: adaptive time step, segment length from the caller's tube table.
  k05,        -- 0.1: one step may move a pressure by at most 10 % of its remaining distance.
  k20,        -- 20: the motion step is at most 1/20 of the piston's gas-spring period.
  dt_C,       -- 400 m/s: the tube step bound is the shortest segment over 400 m/s (a little above
              --   the speed of sound, the usual Courant limit).
  dt_min,     -- 1e-6 s: lower bound of the adaptive step.
  dt_max,     -- 5e-4 s: upper bound of the adaptive step (a fraction of the shortest valve response).
  K_A0h,      -- 0.9: at the stroke end 90 % of the piston area takes pressure (the bumper covers the
  K_A0r,      --   rest); the cylinder rows' AREA_ENDHEAD/AREA_ENDROD are 0.9 x their areas too.
  K_A0c,      -- 0.9: the same for a cushion ring.
  K_Vmh,      -- 0.002 m: head dead volume at least 2 mm of bore length (catalogue volumes are larger).
  K_Vmr,      -- 0.002 m: the same for the rod side.
  K_Vmc,      -- 0.001 m: cushion chamber dead volume, 1 mm of ring length.
  K_Secc,     -- 2e-7: cushion seal leak path per metre of ring circumference, in path units
              --   (a 16 mm ring leaks about C = 0.01 dm3/(s.bar), a tenth of a cushion needle).
  qukpa,      -- 10000 Pa: a quick-exhaust valve opens at 0.01 MPa pressure difference.
  Stik,       -- 0: stall test off. A cushioned piston can stand still for a moment near the end;
              --   with the test on that would end good runs with message 2.
  N800,       -- 800: trend records of an output run (enough for smooth charts, small files).
  La01,       -- 0.02: friction factor of resin tubes in the tube's effective area
              --   A = d2 pi/4 / sqrt(La01 L/d + 1) (the usual value for smooth nylon and urethane).
  La02,       -- 0.025: the same for steel pipe.
  tubLC,      -- 0.1 m: tube segment length when the tube table is not used (and for the circuit
              --   library); ten segments on a metre of tube.
  nn0,        -- 20: at most 20 passes when the lumped model fits the stroke time.
  nn1,        -- 1.0: the path is scaled by (t/t_req)^1, the stroke time being about inversely
              --   proportional to the path; converges in a few passes.
  t_err,      -- 0.01: fit the stroke time to 1 %.
  N_CUS,      -- 1: cushions are calculated.
  CORSE,      -- 1: path values are sonic conductances with critical ratios (ISO 6358 flow) and series
              --   paths are composed by the conductance rule; the catalogue is written that way.
  TA0,        -- 293.15 K: reference temperature of the conductances (ISO 8778 standard air).
  RO0,        -- 1.185 kg/m3: density of standard air at that temperature.
  -- Selection -------------------------------------------------------------------------------
  T_C0,       -- 1.0: required stroke time is the user's time ...
  T_C1,       -- 0.9: ... times 0.9, so a chosen circuit keeps a 10 % margin on the stroke time.
  CylD_k,     -- 0.05 MPa: pressure a single acting cylinder's spring takes from the supply when the
              --   required bore is estimated.
  Vdefort1,   -- 1500 mm/s: fastest average piston speed the catalogue serves (XR2 and cushioned XD2
              --   reach 1000 mm/s; above 1500 nothing can fit).
  Vdefort2,   -- 10 mm/s: slowest average speed (below it cylinders stick and slip).
  Alpha,      -- 0.35: a rod may carry 35 % of its Euler buckling load (safety factor about 3).
  Asspi,      -- 1.0: a speed controller gets the valve's conductance ...
  Aspip,      -- 1.25: ... and the tube 1.25 times it, when the path is shared out.
  Aqspi,      -- 1.4: a quick-exhaust valve gets 1.4 times the valve's conductance ...
  Aqpip,      -- 1.25: ... and its tube 1.25 times it.
  Tupip,      -- 1.25: tube share without speed controllers.
  Kkval,      -- 0.8: a device sized by the valve needs at least 0.8 x the valve's conductance.
  Sizemax_c,  -- 8: the sizing may change the components by at most 8 catalogue steps.
  Kse_cyl,    -- 3.0: components larger than 3 x the cylinder port cannot make it faster.
  -- Condensation check reference values (the check's own coefficients) ----------------------
  CON_MC1, CON_MC2, CON_MC3, CON_MC4, CON_MC5, CON_MC6,
              -- saturation pressure law ps = 22.565 exp{[(T-483.16)^2 (1.152 - 4.787 T/10^4) 10^-5
              --   + 7.2139] (1 - 647.31/T)} MPa
  CON_RV1,    -- 0.622: ratio of the molar masses of water vapour and air (humidity ratio).
  CON_RV2,    -- 0.1013 MPa: atmospheric pressure.
  CON_RV3,    -- 0.4 MPa: supply pressure of the lower threshold curves.
  CON_A1,     -- 0.7: volume ratio below which no water condenses.
  CON_A2,     -- 0.3 MPa: pressure span between the two sets of threshold curves.
  CON_B1, CON_B2, CON_B3, CON_B4,
              -- 2, 5, 15.2, 33: volume-ratio break points of the threshold curves.
  HINETU_K,   -- 1.402: ratio of the specific heats of air.
  CON_H0,     -- 2501 kJ/kg: heat of vaporisation of water at 0 degC.
  -- Program ---------------------------------------------------------------------------------
  Debug,      -- 0: no characteristic editor.
  AreaCount   -- 4: all four market regions are offered.
) VALUES (
  1,
  10.0, 1.5, 1.0, 1.0e-5, 2, 0, 0, 1, 1, 0.1, 20.0, 400.0, 1.0e-6, 5.0e-4,
  0.9, 0.9, 0.9, 0.002, 0.002, 0.001, 2.0e-7, 10000.0, 0.0, 800, 0.02, 0.025, 0.1,
  20, 1.0, 0.01, 1, 1, 293.15, 1.185,
  1.0, 0.9, 0.05, 1500.0, 10.0, 0.35, 1.0, 1.25, 1.4, 1.25, 1.25, 0.8, 8, 3.0,
  22.565, 483.16, 1.152, 4.787, 7.2139, 647.31, 0.622, 0.1013, 0.4, 0.7, 0.3,
  2.0, 5.0, 15.2, 33.0, 1.402, 2501.0,
  0, 4
);
