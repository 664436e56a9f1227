-- A database made before the measured curves and the presses were kept: no
-- tables krivky and lisy.
DROP TABLE krivky;
DROP TABLE lisy;
