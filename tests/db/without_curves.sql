-- A database made before the measured curves were kept: no table krivky.
DROP TABLE krivky;
