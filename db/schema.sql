-- Material database of Prolis: the six tables the program reads, and the
-- measured curves MatEdit keeps beside them (Prolis does not read them).
-- The program only reads; keys and types beyond these names are free.
SET NAMES utf8mb4;

CREATE TABLE materialy (
  id INT NOT NULL PRIMARY KEY,
  nazev VARCHAR(100) NULL,
  rm DOUBLE NULL,
  rp DOUBLE NULL,
  a5 DOUBLE NULL,
  z DOUBLE NULL,
  -- MatEdit looks a material up by its name at every save and import. A
  -- prefix of the name: a whole-name index would hold every column Prolis's
  -- list of materials reads, and the server would then list them by name
  -- instead of in the table's own order.
  KEY materialy_nazev (nazev(32))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE teplota (
  id INT NOT NULL PRIMARY KEY,
  teplo INT NULL,
  KEY teplota_teplo (teplo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE rovnice (
  id INT NOT NULL PRIMARY KEY,
  fimax DOUBLE NULL,
  fistr DOUBLE NULL,
  pol_a DOUBLE NULL,
  pol_b DOUBLE NULL,
  pol_c DOUBLE NULL,
  pn3_0 DOUBLE NULL,
  pn3_1 DOUBLE NULL,
  pn3_2 DOUBLE NULL,
  pn3_3 DOUBLE NULL,
  pn5_0 DOUBLE NULL,
  pn5_1 DOUBLE NULL,
  pn5_2 DOUBLE NULL,
  pn5_3 DOUBLE NULL,
  pn5_4 DOUBLE NULL,
  pn5_5 DOUBLE NULL,
  rlff_0 DOUBLE NULL,
  rlff_1 DOUBLE NULL,
  rlff_2 DOUBLE NULL,
  rlff_3 DOUBLE NULL,
  rlff_4 DOUBLE NULL,
  rlff_5 DOUBLE NULL,
  rlff_6 DOUBLE NULL,
  rlff_7 DOUBLE NULL,
  rlff_8 DOUBLE NULL,
  rlff_9 DOUBLE NULL,
  rlfd_0 DOUBLE NULL,
  rlfd_1 DOUBLE NULL,
  rlfd_2 DOUBLE NULL,
  rlfd_3 DOUBLE NULL,
  rlfd_4 DOUBLE NULL,
  rlfd_5 DOUBLE NULL,
  rlfd_6 DOUBLE NULL,
  rlfd_7 DOUBLE NULL,
  rlfd_8 DOUBLE NULL,
  rlfd_9 DOUBLE NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ppn (
  id INT NOT NULL PRIMARY KEY,
  ppn_0 DOUBLE NULL,
  ppn_1 DOUBLE NULL,
  ppn_2 DOUBLE NULL,
  ppn_3 DOUBLE NULL,
  ppn_4 DOUBLE NULL,
  ppn_5 DOUBLE NULL,
  ppn_6 DOUBLE NULL,
  ppn_7 DOUBLE NULL,
  ppn_8 DOUBLE NULL,
  ppn_9 DOUBLE NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ppol (
  id INT NOT NULL PRIMARY KEY,
  ppol_a DOUBLE NULL,
  ppol_b DOUBLE NULL,
  ppol_c DOUBLE NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per material-temperature combination for which constants exist.
CREATE TABLE spojeni (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_materialy INT NOT NULL,
  id_teplota INT NOT NULL,
  id_rovnice INT NOT NULL,
  id_ppn INT NOT NULL,
  id_ppol INT NOT NULL,
  CONSTRAINT fk_spojeni_materialy FOREIGN KEY (id_materialy) REFERENCES materialy (id),
  CONSTRAINT fk_spojeni_teplota FOREIGN KEY (id_teplota) REFERENCES teplota (id),
  CONSTRAINT fk_spojeni_rovnice FOREIGN KEY (id_rovnice) REFERENCES rovnice (id),
  CONSTRAINT fk_spojeni_ppn FOREIGN KEY (id_ppn) REFERENCES ppn (id),
  CONSTRAINT fk_spojeni_ppol FOREIGN KEY (id_ppol) REFERENCES ppol (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The flow curve measured for a material at a temperature, kept by MatEdit
-- with where it came from (a file's name or "schránka"), when (UTC) and by
-- which account; its points one "φ;σp" a line. A database without this
-- table works as before (MatEdit then keeps no curves); it is added with
-- this statement alone.
CREATE TABLE krivky (
  id INT NOT NULL PRIMARY KEY,
  id_materialy INT NOT NULL,
  teplo INT NOT NULL,
  zdroj VARCHAR(255) NOT NULL,
  datum DATETIME NOT NULL,
  uzivatel VARCHAR(128) NOT NULL,
  body MEDIUMTEXT NOT NULL,
  UNIQUE KEY krivky_material_teplo (id_materialy, teplo),
  CONSTRAINT fk_krivky_materialy FOREIGN KEY (id_materialy) REFERENCES materialy (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The shop's presses, maintained by MatEdit: type 0 hydraulic, 1 mechanical
-- crank press; the nominal force [kN], the stroke [mm], for a crank press the
-- height above the bottom dead centre at which the nominal force is rated
-- [mm] and the connecting rod [mm] (0: not given), and the energy of a
-- stroke in continuous running [J] (0: not given). A database without this
-- table works as before (Prolis then knows no press); it is added with this
-- statement alone.
CREATE TABLE lisy (
  id INT NOT NULL PRIMARY KEY,
  nazev VARCHAR(255) NOT NULL,
  typ INT NOT NULL,
  sila DOUBLE NOT NULL,
  zdvih DOUBLE NOT NULL,
  jmenovita_draha DOUBLE NOT NULL DEFAULT 0,
  ojnice DOUBLE NOT NULL DEFAULT 0,
  energie DOUBLE NOT NULL DEFAULT 0,
  KEY lisy_nazev (nazev)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The steels of the tools (punches, die inserts, shrink rings), maintained by
-- MatEdit: the modulus of elasticity [MPa], Poisson's ratio and the
-- allowable equivalent stress the shop uses for that steel at its hardness
-- [MPa]. A database without this table works as before; it is added with
-- this statement alone.
CREATE TABLE nastrojove_materialy (
  id INT NOT NULL PRIMARY KEY,
  nazev VARCHAR(255) NOT NULL,
  e_modul DOUBLE NOT NULL,
  poisson DOUBLE NOT NULL,
  dovolene_napeti DOUBLE NOT NULL,
  KEY nastrojove_materialy_nazev (nazev)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
