-- A database made before the measured curves, the presses and the tool
-- steels were kept: no tables krivky, lisy and nastrojove_materialy.
DROP TABLE krivky;
DROP TABLE lisy;
DROP TABLE nastrojove_materialy;
