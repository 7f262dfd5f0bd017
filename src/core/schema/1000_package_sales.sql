-- Packages added to an occupied room, kept with the room's opening (its bill number) until its checkout books their commission.
CREATE TABLE `tcxsb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `tcmc` VARCHAR(80) COLLATE NOCASE,
    `tcsl` INTEGER DEFAULT 1,
    `tcje` DOUBLE DEFAULT 0,
    `tcxmje` DOUBLE DEFAULT 0,
    `djsj` DATETIME,
    `czy` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_tcxsb_zdlsh` ON `tcxsb` (`zdlsh`);
