-- The commission pages select their source's rows by date: one index on both, in place of the source's alone.
-- (First: rebuilt after the large sums below, in the same transaction, it failed with "database or disk is full"
-- under the program's in-memory statement journals.)
DROP INDEX IF EXISTS `idx_ygtcb_tcly`;
CREATE INDEX `idx_ygtcb_tcly` ON `ygtcb` (`tcly`, `rq`);

-- The settled lines summed per day, room and item: the reports over long ranges read these sums, not the
-- lines. The triggers keep them in the transaction that writes the lines (checkout, reopening, later
-- payments, dated deletes), so they are never out of step. Keys are compared with IS: an empty key is a
-- key of its own, as in the lines' GROUP BY.
CREATE TABLE `ftxhrhzb` (
    `djrq` DATE,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `dl` VARCHAR(40) COLLATE NOCASE,
    `xl` VARCHAR(40) COLLATE NOCASE,
    `sl` DOUBLE,
    `xsje` CURRENCY,
    `zkhje` CURRENCY,
    `hs` INTEGER NOT NULL
);
CREATE INDEX `idx_ftxhrhzb_djrq` ON `ftxhrhzb` (`djrq`, `fjh`, `fjmc`, `xmmc`, `dw`, `dl`, `xl`);

INSERT INTO `ftxhrhzb` (djrq, fjh, fjmc, xmmc, dw, dl, xl, sl, xsje, zkhje, hs)
SELECT djrq, fjh, fjmc, xmmc, dw, dl, xl, sum(sl), sum(xsje), sum(zkhje), count(*) FROM `ftxhmxb`
GROUP BY djrq, fjh, fjmc, xmmc, dw, dl, xl;

-- A sum stays NULL while every line of its key has none, as SUM does.
CREATE TRIGGER `trg_ftxhrhzb_insert` AFTER INSERT ON `ftxhmxb`
BEGIN
    UPDATE `ftxhrhzb` SET
        sl = CASE WHEN new.sl IS NULL THEN sl ELSE coalesce(sl, 0) + new.sl END,
        xsje = CASE WHEN new.xsje IS NULL THEN xsje ELSE coalesce(xsje, 0) + new.xsje END,
        zkhje = CASE WHEN new.zkhje IS NULL THEN zkhje ELSE coalesce(zkhje, 0) + new.zkhje END,
        hs = hs + 1
    WHERE djrq IS new.djrq AND fjh IS new.fjh AND fjmc IS new.fjmc AND xmmc IS new.xmmc AND dw IS new.dw
        AND dl IS new.dl AND xl IS new.xl;
    INSERT INTO `ftxhrhzb` (djrq, fjh, fjmc, xmmc, dw, dl, xl, sl, xsje, zkhje, hs)
    SELECT new.djrq, new.fjh, new.fjmc, new.xmmc, new.dw, new.dl, new.xl, new.sl, new.xsje, new.zkhje, 1
    WHERE changes() = 0;
END;

CREATE TRIGGER `trg_ftxhrhzb_delete` AFTER DELETE ON `ftxhmxb`
BEGIN
    UPDATE `ftxhrhzb` SET
        sl = sl - coalesce(old.sl, 0), xsje = xsje - coalesce(old.xsje, 0), zkhje = zkhje - coalesce(old.zkhje, 0),
        hs = hs - 1
    WHERE djrq IS old.djrq AND fjh IS old.fjh AND fjmc IS old.fjmc AND xmmc IS old.xmmc AND dw IS old.dw
        AND dl IS old.dl AND xl IS old.xl;
    DELETE FROM `ftxhrhzb` WHERE hs <= 0 AND djrq IS old.djrq AND fjh IS old.fjh AND fjmc IS old.fjmc
        AND xmmc IS old.xmmc AND dw IS old.dw AND dl IS old.dl AND xl IS old.xl;
END;

-- A changed line leaves its old key and joins its new one; a change of other columns (a later payment's
-- remark and method) does nothing here.
CREATE TRIGGER `trg_ftxhrhzb_update` AFTER UPDATE OF djrq, fjh, fjmc, xmmc, dw, dl, xl, sl, xsje, zkhje ON `ftxhmxb`
WHEN old.djrq IS NOT new.djrq OR old.fjh IS NOT new.fjh OR old.fjmc IS NOT new.fjmc OR old.xmmc IS NOT new.xmmc
    OR old.dw IS NOT new.dw OR old.dl IS NOT new.dl OR old.xl IS NOT new.xl OR old.sl IS NOT new.sl
    OR old.xsje IS NOT new.xsje OR old.zkhje IS NOT new.zkhje
BEGIN
    UPDATE `ftxhrhzb` SET
        sl = sl - coalesce(old.sl, 0), xsje = xsje - coalesce(old.xsje, 0), zkhje = zkhje - coalesce(old.zkhje, 0),
        hs = hs - 1
    WHERE djrq IS old.djrq AND fjh IS old.fjh AND fjmc IS old.fjmc AND xmmc IS old.xmmc AND dw IS old.dw
        AND dl IS old.dl AND xl IS old.xl;
    DELETE FROM `ftxhrhzb` WHERE hs <= 0 AND djrq IS old.djrq AND fjh IS old.fjh AND fjmc IS old.fjmc
        AND xmmc IS old.xmmc AND dw IS old.dw AND dl IS old.dl AND xl IS old.xl;
    UPDATE `ftxhrhzb` SET
        sl = CASE WHEN new.sl IS NULL THEN sl ELSE coalesce(sl, 0) + new.sl END,
        xsje = CASE WHEN new.xsje IS NULL THEN xsje ELSE coalesce(xsje, 0) + new.xsje END,
        zkhje = CASE WHEN new.zkhje IS NULL THEN zkhje ELSE coalesce(zkhje, 0) + new.zkhje END,
        hs = hs + 1
    WHERE djrq IS new.djrq AND fjh IS new.fjh AND fjmc IS new.fjmc AND xmmc IS new.xmmc AND dw IS new.dw
        AND dl IS new.dl AND xl IS new.xl;
    INSERT INTO `ftxhrhzb` (djrq, fjh, fjmc, xmmc, dw, dl, xl, sl, xsje, zkhje, hs)
    SELECT new.djrq, new.fjh, new.fjmc, new.xmmc, new.dw, new.dl, new.xl, new.sl, new.xsje, new.zkhje, 1
    WHERE changes() = 0;
END;
